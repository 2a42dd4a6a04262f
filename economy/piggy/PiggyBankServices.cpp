/*
 * Connects piggy replies to the shared piggy record and lets callers request a new one. Templates
 * are registered before the client check, so the popup exists even without a network client. The
 * hook looks ContentsData up at each reply and drops the record if there is none.
 */
#include "economy/piggy/PiggyBankServices.h"

#include "economy/live/ContentsData.h"
#include "economy/piggy/PopUpPiggyBank.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkClient;
using VexaFramework::Network::PiggyBankData;

void PiggyBankServices::RegisterTemplates() {
    PopUpPiggyBank::RegisterTemplate();
}

void PiggyBankServices::Install() {
    RegisterTemplates();
    NetworkClient* client = NetworkClient::Instance();
    if (!client)
        return;
    client->messageHooks().piggyBankReceived = [](const PiggyBankData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->PiggyBankInfo().SetData(data);
    };
}

void PiggyBankServices::RequestInfo(std::function<void()> done) {
    // The success flag is ignored, as `done` runs either way.
    VexaFramework::Network::NetworkMessageFunctions::Net_PiggyBankInfo([done](bool) {
        if (done)
            done();
    });
}

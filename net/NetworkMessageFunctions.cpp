#include "net/NetworkMessageFunctions.h"

#include <memory>
#include <utility>

#include "engine/Preferences.h"
#include "net/NetReply.h"
#include "net/NetworkClient.h"
#include "net/StartupMessages.h"

namespace VexaFramework::Network {

namespace {

NetworkClient* Client() {
    return NetworkClient::Instance();
}

template <class T>
std::shared_ptr<T> Make() {
    auto event = std::make_shared<T>();
    if (NetworkClient* client = Client())
        client->StampEnvelope(*event);
    return event;
}

}  // namespace

void NetworkMessageFunctions::Net_AuthDevice(std::function<void(const AuthDeviceAnswer&)> onComplete) {
    auto event = Make<Network::Net_AuthDevice>();
    event->isFromFailedCache = true;
    event->onSuccess = [onComplete = std::move(onComplete)](const std::string& text) {
        auto reply = NetReply::Read<Net_AuthDevice_Result>(text, "Net_AuthDevice_Result");
        if (!reply || !reply->data)
            return;
        if (reply->data->version_info)
            engine::Preferences::Shared().SetInt("AssetBundleVersion", reply->data->version_info->bundle_ver);
        if (!reply->session_token.empty())
            if (NetworkClient* client = Client())
                client->SetSessionToken(reply->session_token);
        AuthDeviceAnswer answer;
        answer.tv_uid = reply->data->tv_uid;
        answer.answer = reply->data->is_new ? reply->data->tv_uid : std::string("restart");
        if (onComplete)
            onComplete(answer);
    };
    if (NetworkClient* client = Client())
        client->SendToServerImmidiately(event);
}

}  // namespace VexaFramework::Network

/*
 * Gives the data manager, if there is one, the network sender for episode slot selections and
 * registers the star-point reward popup.
 */
#include "meta/MetaGameServices.h"

#include "data/DataManager.h"
#include "meta/PopupEpisodeStarPointReward.h"
#include "net/NetworkMessageFunctions.h"

void MetaGameServices::Install() {
    if (DataManager* data = DataManager::Instance())
        data->SetSelectEpisodeSlotSender(
            VexaFramework::Network::NetworkMessageFunctions::EpisodeSlotSender());
    PopupEpisodeStarPointReward::RegisterTemplate();
}

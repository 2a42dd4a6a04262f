#include "meta/lobby/MetaGameServices.h"

#include "data/DataManager.h"
#include "economy/league/views/LeagueViewLinks.h"
#include "level/flow/LevelCache.h"
#include "level/popups/LevelStartPopup.h"
#include "meta/popups/OptionPopup.h"
#include "meta/popups/PopupEpisodeStarPointReward.h"
#include "net/NetworkMessageFunctions.h"

void MetaGameServices::Install() {
    if (DataManager* data = DataManager::Instance())
        data->SetSelectEpisodeSlotSender(
            VexaFramework::Network::NetworkMessageFunctions::EpisodeSlotSender());
    PopupEpisodeStarPointReward::RegisterTemplate();
    // The back key's option popup in the lobby is the game's own as well.
    OptionPopup::RegisterTemplate();
    // The league ranking's continue button leads to the level start of the current level.
    LeagueViewLinks::Instance()->showLevelStartPopup = [] {
        if (const LevelData* record = LevelCache::GetNowLevelData())
            LevelStartPopup::Open(*record);
    };
}

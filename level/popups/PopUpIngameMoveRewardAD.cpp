/*
 * Offers extra moves for a watched video and records in isAdded whether it paid out. AddByAD asks
 * RewardADOffer for the video, and its callback reports the view, stores the result and closes the
 * offer through Decline, whether or not the video was rewarded.
 */
#include "level/popups/PopUpIngameMoveRewardAD.h"

#include "engine/core/World.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"
#include "services/RewardADOffer.h"
#include "services/UserADLimitInfo.h"

void PopUpIngameMoveRewardAD::RegisterTemplates() {
    for (bool hard : {false, true}) {
        const char* name = hard ? NAME_HARD : NAME;
        if (engine::World::HasTemplate(name))
            continue;
        engine::World::RegisterTemplate(name, [hard](engine::GameObject& root) {
            Build<PopUpIngameMoveRewardAD>(root,
                                           {.titleKey = "UI_Ingame_Fail_Title",
                                            .title = "Out of Moves",
                                            .messageKey = "UI_Ingame_Fail_WatchAD",
                                            .message = "Watch a video for 3 more moves?",
                                            .acceptKey = "UI_Ingame_Fail_WatchAD_Button",
                                            .accept = "+3 Moves (Video)",
                                            .goalRows = true},
                                           hard);
        });
    }
}

void PopUpIngameMoveRewardAD::PopupCreated() {
    LevelFailOfferPopup::PopupCreated();
    // Starts as false, so a close without a video reads as no reward.
    isAdded = false;
    ShowGoals();
}

void PopUpIngameMoveRewardAD::AddByAD() {
    if (_requested)
        return;
    // Checked before _requested is set, as no video is asked for here; the offer still closes,
    // behind the network error popup.
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        Decline();
        return;
    }
    _requested = true;
    // The buttons go off while the video is pending, and _requested stops a second request from
    // any other caller.
    DisableColliders();
    engine::WeakRef<PopUpIngameMoveRewardAD> self(this);
    RewardADOffer::Request(
        Enum_AD_Type::move3_Popup_Ingame,
        [self](bool rewarded) {
            PopUpIngameMoveRewardAD* popup = self.Get();
            // The view is reported and counted even when the popup is already gone; only the steps
            // that touch the popup need it alive.
            if (rewarded) {
                VexaFramework::Network::NetworkMessageFunctions::Net_ADView(
                    VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_3_MOVE);
                UserADLimitInfo::Instance()->InCreaseViewCount(SPEC_AD_ID::LEVEL_FAIL_MOVE_3);
            } else if (popup) {
                popup->myLog.LogError("광고 보상 획득 실패.");
            }
            if (!popup)
                return;
            // Set before Decline, so whoever reads isAdded after the close sees the result.
            popup->isAdded = rewarded;
            popup->Decline();
        },
        false);
}

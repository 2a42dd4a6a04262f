#include "app/PopupTemplates.h"

#include "data/EpisodeRetryPopup.h"
#include "data/ForceUpdatePopup.h"
#include "data/GoogleFamilyPolicyPopup.h"
#include "economy/BonusLifePopup.h"
#include "economy/BuyLifePopup.h"
#include "framework/CommonPopups.h"
#include "level/LevelResultChecker.h"
#include "level/LevelStartPopup.h"
#include "level/PopUpBoosterRecommend.h"
#include "level/PopUpBoosterShop.h"
#include "level/PopUpExitIngame.h"
#include "level/PopUpIngameItemShopSaltmere.h"
#include "level/PopUpLevelStartSlidePopUp.h"
#include "level/PopUpOptionIngame.h"
#include "level/PopUpRandomLevelStart.h"
#include "meta/EpisodeRewardPopup.h"
#include "meta/OptionPopup.h"
#include "meta/PopUpEpisodeEnterEffect.h"
#include "meta/PopUpMaxLevelAlert.h"
#include "meta/PopUpNewEpisodeAlert.h"
#include "meta/PopUpRent.h"
#include "meta/PopUpRentReward.h"
#include "meta/PopupEpisodeStarPointReward.h"
#include "services/PopupRewardADWait.h"

void RegisterGamePopupTemplates() {
    // The framework's common popups: error, exit, connection lost, not enough coins.
    VexaFramework::Popup::RegisterCommonPopupTemplates();
    // Start-up.
    ForceUpdatePopup::RegisterTemplate();
    EpisodeRetryPopup::RegisterTemplate();
    GoogleFamilyPolicyPopup::RegisterTemplate();
    // The lobby and the meta game.
    EpisodeRewardPopup::RegisterTemplate();
    OptionPopup::RegisterTemplate();
    PopUpEpisodeEnterEffect::RegisterTemplate();
    PopUpMaxLevelAlert::RegisterTemplate();
    PopUpNewEpisodeAlert::RegisterTemplate();
    PopUpRent::RegisterTemplate();
    PopUpRentReward::RegisterTemplate();
    PopupEpisodeStarPointReward::RegisterTemplate();
    // Lives and ads.
    BuyLifePopup::RegisterTemplate();
    BonusLifePopup::RegisterTemplate();
    PopupRewardADWait::RegisterTemplate();
    // Level play: the start popups, the board's popups and the result road's offers.
    LevelStartPopup::RegisterTemplate();
    PopUpRandomLevelStart::RegisterTemplate();
    PopUpBoosterShop::RegisterTemplate();
    PopUpBoosterRecommend::RegisterTemplate();
    PopUpIngameItemShopSaltmere::RegisterTemplate();
    PopUpLevelStartSlidePopUp::RegisterTemplates();
    PopUpOptionIngame::RegisterTemplate();
    PopUpExitIngame::RegisterTemplate();
    LevelResultChecker::RegisterPopups();
}

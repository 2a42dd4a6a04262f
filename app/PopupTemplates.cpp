#include "app/PopupTemplates.h"

#include "data/scenes/EpisodeRetryPopup.h"
#include "data/scenes/ForceUpdatePopup.h"
#include "data/scenes/GoogleFamilyPolicyPopup.h"
#include "economy/BonusLifePopup.h"
#include "economy/BuyLifePopup.h"
#include "economy/league/LeagueServices.h"
#include "economy/league/views/LeagueViews.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/piggy/PiggyBankServices.h"
#include "economy/sales/SalesServices.h"
#include "economy/seasonpass/SeasonPassServices.h"
#include "economy/spin/SpinServices.h"
#include "economy/storefront/StoreFrontServices.h"
#include "framework/popups/CommonPopups.h"
#include "level/flow/LevelResultChecker.h"
#include "level/popups/LevelStartPopup.h"
#include "level/popups/PopUpBoosterRecommend.h"
#include "level/popups/PopUpBoosterShop.h"
#include "level/popups/PopUpExitIngame.h"
#include "level/popups/PopUpIngameItemShopSaltmere.h"
#include "level/popups/PopUpLevelStartSlidePopUp.h"
#include "level/popups/PopUpOptionIngame.h"
#include "level/popups/PopUpRandomLevelStart.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/popups/OptionPopup.h"
#include "meta/popups/PopUpEpisodeEnterEffect.h"
#include "meta/popups/PopUpMaxLevelAlert.h"
#include "meta/popups/PopUpNewEpisodeAlert.h"
#include "meta/popups/PopupEpisodeStarPointReward.h"
#include "meta/rent/PopUpRent.h"
#include "meta/rent/PopUpRentReward.h"
#include "services/PopupRewardADWait.h"
#include "services/offerwall/OfferwallServices.h"
#include "services/outside/ExternalServices.h"

void RegisterGamePopupTemplates() {
    // The framework's common popups: error, exit, connection lost.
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
    // The offer wall: its suggestion and its reward.
    OfferwallServices::RegisterTemplates();
    // The live features: the season pass.
    SeasonPassServices::RegisterTemplates();
    // The outside services: review, share, support, notifications, cross promotion.
    ExternalServices::RegisterTemplates();
    // The store: the product store, the item shop and the not-enough-coin popup.
    StoreFrontServices::RegisterTemplates();
    // The sales: time-limited sale, special offer, starter pack, Black Friday.
    SalesServices::RegisterTemplates();
    // The league: tier, invitation, profile and help.
    LeagueServices::RegisterTemplates();
    // The league: the ranking, the result and the reward box.
    LeagueViews::RegisterTemplates();
    // The live features: the lucky spin, the piggy bank, party time.
    SpinServices::RegisterTemplates();
    PiggyBankServices::RegisterTemplates();
    PartyTimeServices::RegisterTemplates();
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

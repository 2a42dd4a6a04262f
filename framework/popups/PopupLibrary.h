#pragma once
// The popup library: the scene behaviour under which every popup is made. It holds the template
// name of each popup kind, so that any code opens a popup by its slot, and it owns the dim
// background that fades in behind popups. One lives in each scene that shows popups; Build makes
// one with its canvas and background.
//
//   PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->LevelStartPopup);
//
// Each slot holds the name of the template (World::RegisterTemplate) that makes the popup; by
// default the slot's own name. A scene may point a slot at another template.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace VexaFramework::Popup {

class PopupLibrary : public engine::Component {
public:
    // The library of the loaded scene, or nullptr.
    static PopupLibrary* Instance();
    // Makes a library object: a root canvas drawn above the other UI (sort order `sortingOrder`)
    // holding the full-screen dim background; popups are made under it, above the background.
    static PopupLibrary* Build(engine::Transform* parent = nullptr, int sortingOrder = 100);

    void Awake() override;
    void OnDestroy() override;

    // Fades the background in to black at alpha 0.2 (lighter) or 0.8 over `duration` after
    // `delay`. Nothing happens while it is already shown; a fade-out in progress stops where it
    // is and the fade-in starts from there.
    void ShowPopupBackground(bool lighter, float duration, float delay);
    // Fades the background out over 0.25 s and then switches it off; nothing when not shown.
    void HidePopupBackground();
    bool IsBackgroundActive() const { return _isBackgroundActive; }

    static constexpr float LighterAlpha = 0.2f;
    static constexpr float DarkAlpha = 0.8f;
    static constexpr float HideDuration = 0.25f;
    static constexpr const char* BackgroundSprite = "ui_popup_background";

    engine::WeakRef<engine::Image> PopupBackground;
    bool _isBackgroundActive = false;
    engine::Tween _backgroundFadeTween;

    // The template slots.
    std::string ExitPopup = "ExitPopup";
    std::string ErrorPopup = "ErrorPopup";
    std::string EpisodeRewardPopup = "EpisodeRewardPopup";
    std::string LevelStartPopup = "LevelStartPopup";
    std::string OptionPopup = "OptionPopup";
    std::string BonusLifePopup = "BonusLifePopup";
    std::string LevelStartSlidePopUp = "LevelStartSlidePopUp";
    std::string IngameOptionPopUp = "IngameOptionPopUp";
    std::string LevelFailSlidePopup = "LevelFailSlidePopup";
    std::string IngameQuitPopUp = "IngameQuitPopUp";
    std::string LevelSuccessSlidePopUp = "LevelSuccessSlidePopUp";
    std::string PopUpJewelStore = "PopUpJewelStore";
    std::string PopUpItemStore = "PopUpItemStore";
    std::string PopUpStaterPack = "PopUpStaterPack";
    std::string PopUpIngameItemRewardAD = "PopUpIngameItemRewardAD";
    std::string PopUpIngameMoveRewardAD = "PopUpIngameMoveRewardAD";
    std::string PopUpConnectionLost = "PopUpConnectionLost";
    std::string ReviewPopup = "ReviewPopup";
    std::string BuyLifePopup = "BuyLifePopup";
    std::string PopUpLevelRestart = "PopUpLevelRestart";
    std::string ForceUpdatePopup = "ForceUpdatePopup";
    std::string PopUpBoosterShop = "PopUpBoosterShop";
    std::string PopUpPiggyBank = "PopUpPiggyBank";
    std::string PopUpRandomLevelStart = "PopUpRandomLevelStart";
    std::string PopUpMaxLevelAlert = "PopUpMaxLevelAlert";
    std::string PopUpNewEpisodeAlert = "PopUpNewEpisodeAlert";
    std::string PopUpBlackFriday = "PopUpBlackFriday";
    std::string PopUpEpisodehare = "PopUpEpisodehare";
    std::string CrossPromotionPopup = "CrossPromotionPopup";
    std::string PopUpPartyTime = "PopUpPartyTime";
    std::string PopUpPartyTimeBuyMove = "PopUpPartyTimeBuyMove";
    std::string PopUpEpisodeEnterEffect = "PopUpEpisodeEnterEffect";
    std::string PopUpLevelStartHard = "PopUpLevelStartHard";
    std::string PopUpLevelRestartHard = "PopUpLevelRestartHard";
    std::string LevelFailSlidePopupHard = "LevelFailSlidePopupHard";
    std::string PopUpPartyTimeBuyMoveHard = "PopUpPartyTimeBuyMoveHard";
    std::string PopUpIngameMoveRewardADHard = "PopUpIngameMoveRewardADHard";
    std::string LevelStartSlidePopUpHard = "LevelStartSlidePopUpHard";
    std::string PopUpBoosterRecommend = "PopUpBoosterRecommend";
    std::string PopupRewardADWait = "PopupRewardADWait";
    std::string PopupSpecialOffer = "PopupSpecialOffer";
    std::string PopUpLeagueInfo = "PopUpLeagueInfo";
    std::string PopUpLeagueRank = "PopUpLeagueRank";
    std::string PopUpLeagueReward = "PopUpLeagueReward";
    std::string PopUpLeagueTier = "PopUpLeagueTier";
    std::string PopUpLeagueHelp = "PopUpLeagueHelp";
    std::string PopUpProfile = "PopUpProfile";
    std::string PopUpLeagueRewardFX = "PopUpLeagueRewardFX";
    std::string PopUpSeasonPassStart = "PopUpSeasonPassStart";
    std::string PopUpSeasonPass = "PopUpSeasonPass";
    std::string PopUpSeasonPassInfo = "PopUpSeasonPassInfo";
    std::string PopUpSeasonPassEnd = "PopUpSeasonPassEnd";
    std::string PopUpSeasonPassBuy = "PopUpSeasonPassBuy";
    std::string PopUpSeasonPassRewardFX = "PopUpSeasonPassRewardFX";
    std::string PopUpSeasonPassRewardVipFX = "PopUpSeasonPassRewardVipFX";
    std::string PopupSale = "PopupSale";
    std::string PopUpOfferwallSuggest = "PopUpOfferwallSuggest";
    std::string PopUpOfferwallReward = "PopUpOfferwallReward";
    std::string PopUpSpin = "PopUpSpin";
    std::string PopUpRental = "PopUpRental";
    std::string PopUpRentalReward = "PopUpRentalReward";
    std::string PopUpNotEnoughCoin = "PopUpNotEnoughCoin";
    std::string PopupEpisodeStarPointReward = "PopupEpisodeStarPointReward";
    std::string PopUpLeagueSlide = "PopUpLeagueSlide";

    // Other names by which some screens reach three of the slots.
    std::string& EpisodeRewardPopup_ = EpisodeRewardPopup;
    std::string& ReviewPopup_ = ReviewPopup;
    std::string& PopupEpisodeStarPointReward_ = PopupEpisodeStarPointReward;

    // Every slot, in the library's order (tools list them).
    static const std::vector<std::string PopupLibrary::*>& Slots();
};

}  // namespace VexaFramework::Popup

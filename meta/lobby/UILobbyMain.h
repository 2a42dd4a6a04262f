#pragma once
// The lobby's screen around the room: the bottom bar (the lobby puts its start button there), a left and a
// right column of feature buttons, the top bar, and the blueprint view. It slides them in and out around the
// room's own effects, keeps the feature buttons in step with the live features (a feature that is off keeps
// its button hidden), and plays the coin fly-in when the player comes back with coins. Its statics are the
// one way other screens refresh the currency display; outside the lobby they fall back to the top bar found
// in the scene.
//
//   UILobbyMain* main = UILobbyMain::Build(*canvasRoot, topBar);
//   main->onRandomLevelStart = [scene] { scene->OnRandomLevelStart(); };
//   main->ShowObjects(true);
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"
#include "meta/lobby/LobbyContext.h"

class UILeagueButton;
class UISeasonPassButton;

class UITopUIGroupInfo;

class UILobbyMain : public engine::Component {
public:
    static constexpr float TweenDuration = 0.5f;
    static constexpr float BottomHiddenY = -240.f;
    static constexpr float ColumnHiddenX = 400.f;
    // The heights of the top bar and of the bottom bar; the side columns stand between them,
    // `ColumnMargin` from each.
    static constexpr float TopBarHeight = 150.f;
    static constexpr float BottomBarHeight = 220.f;
    static constexpr float ColumnMargin = 6.f;

    // What the live features answer; a feature that is not installed counts as off (its button
    // stays hidden). The features' own code fills these when it comes.
    struct LiveFeatures {
        std::function<bool()> hasLeagueInfo;
        std::function<bool()> isLeagueOnGoing;
        std::function<bool()> hasSeasonPassInfo;
        std::function<bool()> isSeasonPassOnGoing;
        std::function<bool()> isAbleToShowSale;
        std::function<bool()> isSpinOn;
        std::function<bool()> canUsePiggy;
        std::function<bool()> isSeasonPassVip;
        std::function<bool()> isAllSlotModeOn;
        std::function<bool()> hasBlueprint;
    };

    // Makes the screen under `parent` (a canvas's root) around the given top bar.
    // The screen is part of `lobby` (the top bar's, or a lobby of its own, when none is given).
    static UILobbyMain* Build(engine::GameObject& parent, UITopUIGroupInfo* topBar,
                              std::shared_ptr<LobbyContext> lobby = nullptr);
    static UILobbyMain* Instance() { return _instance.Get(); }
    // A round feature button of the side columns (name below it), as the columns' own; its
    // clicks are switched with the lobby's other buttons.
    engine::Button* AddFeatureButton(engine::GameObject& column, const std::string& name,
                                     const std::string& label, engine::Vector2 position, engine::Color color);

    // Keeps the side columns' buttons clear of an object that stands where they are (the room's
    // all-slot button, a tester's button): a column it reaches into ends before it.
    void KeepColumnsClearOf(engine::RectTransform* obstacle);

    void Awake() override;
    // The scene's top bar, when it is made after the screen.
    void SetTopBar(UITopUIGroupInfo* bar);

    void HideObjects();
    void ShowObjects(bool isFirstInLobby);
    void HideObjectExceptTopUI();
    void ShowObjectExceptTopUI();
    void DisableColliders();
    void EnableColliders();
    void TopUISortingOrder_UpFront();
    void TopUISortingOrder_Restore();
    void UpdateUIInfo();
    void SetSaleButton();
    void SetLeagueButton(bool bShow);
    void SetSeasonPassButton(bool bShow);
    void ControlRandomLevelStartButton();
    void SetBluePrintButton();
    void ShowSeasonPassTuto();
    // The league button's tutorial pointer goes (a league result is shown).
    void DestroyLeagueTuto();
    // The league button plays the medal animation of the level's try count.
    void SetLeagueAni(int32_t tryCount);
    // The season button's medal animation for the held season's try count.
    void SetSeasonAni();
    void ShowRewardAdButton();
    void HideRewardAdButton();
    void ShowCoinEffect();
    bool CheckAndShowCoinEffect();
    void OnShowBluePrint();
    void HideBluePrint();
    void OnShowBluePrintWhenEpisodeEnterEffect(std::function<void()> callBack);
    // The capture button of the top bar: the lobby's screenshot-and-share flow, when installed.
    void OnScreenShot();

    static void UpdateTopUIInfo();
    static void UpdateCashInfo();
    static void PlayJewelObtainEffect(int32_t obtainJewel);
    static void PlayBatteryObtainEffect(int32_t obtainBattery);
    void PlayJewelObtainEffectInternal(int32_t obtainJewel);
    void PlayBatteryObtainEffectInternal(int32_t obtainBattery);

    engine::Sequence inSequence;
    VexaFramework::PartRef<engine::RectTransform> bottomObjects;
    std::vector<VexaFramework::PartRef<engine::Button>> buttons;
    VexaFramework::PartRef<UITopUIGroupInfo> topUIGroupInfo;
    VexaFramework::PartRef<engine::RectTransform> lobbyRightContentsButtons;
    VexaFramework::PartRef<engine::RectTransform> lobbyLeftContentsButton;
    VexaFramework::PartRef<engine::Button> btnMaxLevel;
    // The lobby's start button, which the scene places in the bottom bar.
    VexaFramework::PartRef<engine::Button> btnLevelStart;
    VexaFramework::PartRef<engine::GameObject> leagueButton;
    VexaFramework::PartRef<UILeagueButton> leagueButtonView;
    VexaFramework::PartRef<engine::GameObject> seasonPassButton;
    VexaFramework::PartRef<UISeasonPassButton> seasonPassButtonUI;
    VexaFramework::PartRef<engine::GameObject> spinButton;
    VexaFramework::PartRef<engine::GameObject> piggyBankButton;
    VexaFramework::PartRef<engine::GameObject> storeButton;
    VexaFramework::PartRef<engine::GameObject> goBlutPrintButton;
    VexaFramework::PartRef<engine::GameObject> rewardAdButton;
    VexaFramework::PartRef<engine::GameObject> saleButton;
    VexaFramework::PartRef<engine::GameObject> rentButton;

    LiveFeatures features;
    // The lobby scene's handlers for the buttons it owns.
    std::function<void()> onRandomLevelStart;
    std::function<void()> onRewardAd;
    std::function<void()> onScreenShotShare;
    std::function<void(std::function<void()> done)> showBluePrint;
    bool bluePrintPlaying = false;

    // The lobby this screen is part of.
    LobbyContextRef lobby;

private:
    engine::Routine CoinEffect(int32_t value);
    void SlideBottom(float y, bool enableAtEnd);
    void SlideColumns(float rightX);
    static void SetVisible(engine::GameObject* go, bool visible);

    static inline engine::WeakRef<UILobbyMain> _instance;
    engine::Tween _rightTween, _leftTween;
};

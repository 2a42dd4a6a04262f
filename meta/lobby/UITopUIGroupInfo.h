#pragma once
// The top bar: lives with their timer, coins, batteries and jewels, the option area and the store
// button. It slides in and out, plays the jewel and battery fly-ins and the coin count-up, and can
// be raised in front of a popup (sorting order + 100) so that a store or life popup shows the live
// counts. One bar lives in a scene; `Instance` is the bar of the current scene.
//
//   UITopUIGroupInfo* bar = UITopUIGroupInfo::Build(*canvasRoot);   // lobby and login scenes
//   bar->InitTopUI();                                               // the life timer starts
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/NumberAutoCountEffect.h"
#include "framework/util/PartRef.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/UILifeTimer.h"

class UITopUIGroupInfo : public engine::Component {
public:
    static constexpr float MoveSize = 270.0f;
    static constexpr float TweenDuration = 0.5f;
    static constexpr int RaiseOrder = 100;

    // Makes the bar under `parent` (a canvas's root) with its own nested canvas for the raise.
    // The bar is part of `lobby` when one is given (the login scene's bar stands alone).
    static UITopUIGroupInfo* Build(engine::GameObject& parent, std::shared_ptr<LobbyContext> lobby = nullptr);
    // The bar of the current scene, or nullptr.
    static UITopUIGroupInfo* Instance() { return _instance.Get(); }
    // The bar found in the scene when no lobby screen does the work (outside the lobby).
    static UITopUIGroupInfo* Find();

    void Awake() override;

    void InitTopUI();
    void UpdateInfo();
    void UpdateCashInfo();
    void ShowObjects(bool updateInfo);
    void HideObjects();
    // Out at once, without the slide (a scene that starts with the bar out of sight).
    void PlaceOut();
    void TopUISortingOrder_UpFront();
    void TopUISortingOrder_Restore();
    void ShowOnlyMainInfo(bool bSet);
    void PlayCoinObtainCountEffect(int32_t prevCoin, int32_t totalCoin);
    void PlayJewelObtainEffect(int32_t obtainAmount);
    void PlayBatteryObtainEffectInternal(int32_t amount);
    void ShowSeasonPassAni();
    void InitSaleTag();
    void ActiveBluePrintButton(bool isActive) { (void)isActive; }
    engine::GameObject* BluePrintButton() const {
        return blueprintButton ? blueprintButton->gameObject() : nullptr;
    }
    void setCaptureButtonActive(bool isActive);

    void OnOptionButton();
    void OnOpenJewelShop();
    void OnScreenShot();
    void OnShowBluePrint();

    // Raise and restore for a popup that shows or spends currencies: through the lobby screen
    // when one exists, else on the bar found in the scene (slid in and refreshed while raised).
    static void TopUI_UpFront();
    static void TopUI_Restore();

    // The lobby this bar is part of.
    LobbyContextRef lobby;

    bool raised() const { return _raised; }
    int defaultSortingOrder = 0;

    VexaFramework::PartRef<engine::Button> btnCapture;
    VexaFramework::PartRef<engine::Text> heartCount;
    VexaFramework::PartRef<engine::Text> coinCount;
    VexaFramework::PartRef<engine::Text> batteryCount;
    VexaFramework::PartRef<UILifeTimer> lifeTimer;
    VexaFramework::PartRef<engine::Text> cashCount;
    VexaFramework::PartRef<engine::Image> cashIcon;
    VexaFramework::PartRef<engine::Image> batteryIcon;
    std::vector<VexaFramework::PartRef<engine::Button>> buttons;
    std::vector<VexaFramework::PartRef<engine::GameObject>> goOptionButton;
    VexaFramework::PartRef<engine::GameObject> saleTag;
    VexaFramework::PartRef<engine::RectTransform> topObjects;
    VexaFramework::PartRef<engine::Button> blueprintButton;
    VexaFramework::PartRef<engine::Button> storeButton;
    VexaFramework::PartRef<engine::GameObject> SeasonPassVipAni;
    VexaFramework::PartRef<engine::Canvas> topUICanvas;

private:
    enum class FlyKind : uint8_t { Jewel = 0, Battery = 1 };
    engine::Routine FlyIn(FlyKind kind, int32_t amount);
    engine::Routine SeasonPassAniRoutine();
    void SlideTo(float y);
    NumberAutoCountEffect* Counter(engine::Text* text);

    static inline engine::WeakRef<UITopUIGroupInfo> _instance;
    engine::Tween _slide;
    bool _raised = false;
    bool _canvasCaptured = false;
};

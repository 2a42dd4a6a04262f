#pragma once
// The lucky-spin popup (template "PopUpSpin"): the wheel, the battery count, and three offers: a
// spin for one battery, a battery for a watched video, and the store's batteries. A spin spends
// its battery at the press; the server draws the sector. Its reply's prize is the one granted
// (the table shown may be older than the server's), when the wheel stops; then the table is asked
// for again. A spin the server does not answer, or refuses, gives the battery back.
//
//   PopUpSpin::Show(false);   // at once (the lobby button), or after the active popup
#include <cstdint>
#include <optional>

#include "engine/core/Disposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"
#include "net/LiveEventMessages.h"

class LuckySpin;

class PopUpSpin : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSpin";
    static constexpr int32_t SpinBatteryPrice = 1;
    static constexpr float BatteryRefreshDelay = 1.85f;
    static void RegisterTemplate();
    static PopUpSpin* Show(bool afterActive);

    void Start() override;
    void PlayPopupInAnimation() override;
    void OnPopupClosed() override;

    void CreateRewardData();
    void UpdateBatteryCount();
    void OnBatterySpinClickHandler();
    void RequestSpin();
    void SpinStart(const VexaFramework::Network::Net_Spin_Result& reply);
    void OnBuyClickHandler();
    void OnAdClickHandler();
    void RequestBatteryFromAd();
    void ControlSpinButtons() {}

    VexaFramework::PartRef<LuckySpin> _spin;
    VexaFramework::PartRef<engine::Button> btnSpinBattery, btnSpinBatteryAmazon, btnADBattery, btnBuyBattery,
        btnBatteryCount, btnClose;
    VexaFramework::PartRef<engine::Text> txtBattery;
    engine::ReactiveProperty<bool> CanUseSpin{true};
    int32_t continiousSpinCount = 0;
    // The prize of the last spin the server drew (for tools).
    std::optional<SpinRewardInfo> lastPrize;

private:
    // One press in 5 frames, and only while no spin runs.
    bool TakePress();
    void OnSpinFailed();
    void RefreshTable();

    int64_t _lastPressFrame = -100;
    engine::Disposable _batteryRefresh;
};

#pragma once
// The star reward popup: "+" and the coins the server granted for a new star; it closes on a tap
// once it has shown for 2 s (earlier taps do nothing).
//
//   auto* popup = PopupEpisodeStarPointReward::Show();   // at once, dark background
//   popup->SetData(starIncome);
#include <cstdint>

#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"

class PopupEpisodeStarPointReward : public DefaultPopup, public engine::IPointerClickHandler {
public:
    static constexpr const char* Template = "PopupEpisodeStarPointReward";
    static constexpr float ClickDelay = 2.0f;
    static void RegisterTemplate();
    // Shows the popup at once over the current one with the dark background; null when the scene
    // has no popup library.
    static PopupEpisodeStarPointReward* Show();

    engine::WeakRef<engine::Text> txtReward;
    bool CanClick = false;

    void OnEnable() override;
    void SetData(int32_t rewardAmount);
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

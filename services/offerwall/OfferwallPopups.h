#pragma once
// The offer wall's two popups. PopUpOffersReward reports a payout (the jewels the server paid)
// and plays the jewel fly-in when it closes; PopUpOfferwallSuggest, which the store opens when it
// closes, leads to the wall. Both slide in from above the screen.
#include <cstdint>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/SimplePopup.h"
#include "framework/util/PartRef.h"

// What the offer wall's popups reach outside themselves, handed over where they are opened.
struct OfferwallPopupContext {
    // The lobby's jewel fly-in for an amount already added to the player record.
    std::function<void(int32_t)> playJewelObtainEffect;
    // Opens the wall.
    std::function<void()> showOfferWall;
};

class PopUpOffersReward : public VexaFramework::Popup::SimplePopup {
public:
    static constexpr const char* TemplateName = "PopUpOfferwallReward";
    static void RegisterTemplate();
    // From the popup library's slot; nullptr without a library.
    static PopUpOffersReward* Open(int32_t jewelCount, OfferwallPopupContext context);

    void SetReward(int32_t count);
    void OnPopupClosed() override;

    VexaFramework::PartRef<engine::Text> txtJewelCount;
    int32_t jewelCount = 0;
    OfferwallPopupContext context;
};

class PopUpOfferwallSuggest : public VexaFramework::Popup::SimplePopup {
public:
    static constexpr const char* TemplateName = "PopUpOfferwallSuggest";
    static void RegisterTemplate();
    static PopUpOfferwallSuggest* Open(OfferwallPopupContext context);

    // Opens the wall and closes the popup; a second click within 5 frames does nothing.
    void OnClickShowOfferWall();

    VexaFramework::PartRef<engine::Button> btnOfferwall;
    OfferwallPopupContext context;

private:
    int64_t lastClickFrame_ = -100;
};

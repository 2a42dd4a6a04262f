#pragma once
// The not-enough-coin popup: the decoration variant window opens it when the coins (or jewels)
// for an item are short. Coins are not sold directly from a shortage; the popup's one button
// leads to the lucky spin, fetching the spin's table first when the game data has none. The spin
// is shown through StoreFrontLinks once it exists; until then the button closes the popup and
// says why in the log. A failed table request leaves the popup open.
//
//   PopUpHelper::PopUpNotEnoughCoin();
#include <cstdint>

#include "framework/popups/DefaultPopup.h"

class PopUpNotEnoughCoin : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpNotEnoughCoin";
    static void RegisterTemplate();

    // Takes one click in 5 frames.
    void OnClickGoToSpin();
    void ShowSpinPopUp();

    VexaFramework::PartRef<engine::Button> btnGoToSpin;
    bool requesting() const { return _requesting; }

private:
    int64_t _lastClickFrame = -100;
    bool _requesting = false;
};

#pragma once
// The store's roads to features that come with later work: the offer wall (its entry in the
// store, and the suggestion shown when the store closes) and the lucky spin that the
// not-enough-coin popup leads to. Each feature installs its operation when it is built; until
// then an absent operation is a feature that is not there, and the store offers no road to it.
#include <functional>

#include "framework/services/Singleton.h"

class StoreFrontLinks : public Singleton<StoreFrontLinks> {
public:
    // Opens the offer wall (the store has checked the device is online).
    std::function<void()> showOfferWall;
    // The offer-wall suggestion after the store closes (it checks its own placement limit).
    std::function<void()> showOfferWallSuggest;
    // Shows the lucky spin after the current popup closes.
    std::function<void()> showSpinPopup;
};

#pragma once
// The rate-the-game prompt after an episode's clear: reports itself each time it is shown
// (REVIEW_POPUP step 1); its rate button reports step 2, opens the game's store listing (the
// setting "store.listingUrl") through the URL opener, marks the player's `clickedReviewButton`
// so later clears skip the prompt, and closes. Closing it otherwise marks nothing.
#include "framework/popups/DefaultPopup.h"

class ReviewPopup : public DefaultPopup {
public:
    static constexpr const char* NAME = "ReviewPopup";
    static constexpr const char* ListingSetting = "store.listingUrl";
    static constexpr const char* DefaultListing = "market://details?id=com.tolvane.nestwell";
    static void RegisterTemplate();

    void Start() override;
    void OnRateButton();
};

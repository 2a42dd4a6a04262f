#pragma once
// The first continue offer of a failed level: five more moves for 50 jewels, with the goals still
// open. Templates "LevelFailSlidePopup" and "LevelFailSlidePopupHard". `IsBuy` says, once it has
// closed, whether the moves were bought.
#include <cstdint>

#include "engine/core/Object.h"
#include "level/popups/LevelFailOfferPopup.h"

class UILeaguePopupCharacter;

class PopUpLevelFailSlide : public LevelFailOfferPopup {
public:
    static inline const char* const NAME = "LevelFailSlidePopup";
    static inline const char* const NAME_HARD = "LevelFailSlidePopupHard";
    static constexpr int32_t price = 50;

    static void RegisterTemplates();

    // The buy button.
    void BuyMove() { BuyMoveForJewels(price); }
    bool Bought() const { return IsBuy; }

    void PopupCreated() override;

    // The league's reminder of the points a retry can still win.
    engine::WeakRef<UILeaguePopupCharacter> leaguePopupCharacter;

protected:
    void Accept() override { BuyMove(); }
    bool CanAccept() const override { return HasJewels(price); }
};

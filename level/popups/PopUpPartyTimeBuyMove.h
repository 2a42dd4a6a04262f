#pragma once
// The second continue offer, while the party-time win streak runs: five more moves for 50 jewels
// to keep the streak. Templates "PopUpPartyTimeBuyMove" and "PopUpPartyTimeBuyMoveHard".
#include <cstdint>

#include "level/popups/LevelFailOfferPopup.h"

class PopUpPartyTimeBuyMove : public LevelFailOfferPopup {
public:
    static inline const char* const NAME = "PopUpPartyTimeBuyMove";
    static inline const char* const NAME_HARD = "PopUpPartyTimeBuyMoveHard";
    static constexpr int32_t price = 50;

    static void RegisterTemplates();

    void BuyMove() { BuyMoveForJewels(price); }
    bool Bought() const { return IsBuy; }

    void PopupCreated() override;

protected:
    void Accept() override { BuyMove(); }
    bool CanAccept() const override { return HasJewels(price); }
};

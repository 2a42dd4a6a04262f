#pragma once
// The piggy bank as the device holds it: the server's record of the current piggy (the jewels
// saved, the capacity, the jewels per clear, the product that sells it), with the saved count as
// an observable and a change signal for its views. Empty and not loaded until the first piggy
// reply; the amounts are always the server's.
//
//   PiggyBankInfo& piggy = ContentsData::Instance()->PiggyBankInfo();
//   if (piggy.CanUsePiggy() && piggy.IsFull()) ...
#include <cstdint>
#include <string>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/events/Signal.h"
#include "net/LiveEventRecords.h"

class PiggyBankInfo {
public:
    static constexpr const char* OldMemberKey = "piggyOldMember";
    static constexpr const char* FirstFullKey = "shownFirstFullPopUp";

    VexaFramework::Network::PiggyBankData piggyBankData;
    engine::ReactiveProperty<int32_t> piggyBankSaveCountObsever{0};
    VexaFramework::Signal<> dataChangeObserver{"piggy_data_change"};

    // The options switch the piggy on and the player has reached its start level.
    bool IsOnPiggy() const;
    // On, and a record with code 100 came.
    bool CanUsePiggy() const;
    // Something saved, and at least the capacity.
    bool IsFull() const;
    // Whether the popup may open by itself: once for a new player, and once each time the piggy
    // becomes full (that use is recorded).
    bool CanAutoPopUpByCache();
    static void SaveIsNewMemberCache();
    static void SaveIsFirstFullCache();
    static void ClearIsFirstFullCache();

    // A piggy reply: its record replaces the held one (loaded when its code is 100).
    void SetData(const VexaFramework::Network::PiggyBankData& data);
    // A purchase the server granted: the piggy is empty until the next reply.
    void SetEmptied();
    // The store product of the record's `pid`; empty when the game sells none under it.
    std::string ProductId() const;
};

#pragma once
// The jewel purchase of one bundle of a start booster or an in-level item, shared by the booster
// shop, the item shop and the booster recommendation. The jewels are checked first (too few: the
// store opens and nothing is sent). Then the purchase goes to the server behind the loading
// blocker; the message takes the price. The bundle is granted when the server confirms it or
// when the message could not be delivered (it is stored and sent later); a delivered refusal
// grants nothing and leaves the server's jewel balance.
//
// The caller hands in its run services (the store's jewel check, the blocker); the answer,
// which may come after the caller has gone, reaches the run's own.
//
//   IngameItemPurchase::Buy(*services, iid, price, count, Enum_JewelUseType::Booster,
//                           [](bool granted) { ... });
#include <cstdint>
#include <functional>

#include "net/CatalogueEnums.h"

class RunServices;

class IngameItemPurchase {
public:
    // False when the jewels are short (the store is open now; `onDone` is not called). Otherwise
    // true, and `onDone` hears once whether the bundle was granted.
    static bool Buy(RunServices& run, int32_t iid, int32_t price, int32_t count,
                    VexaFramework::Network::Enum_JewelUseType reason,
                    std::function<void(bool granted)> onDone);
};

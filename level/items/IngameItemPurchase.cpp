/*
 * Buys an in-level item for jewels: it checks the balance, shows the loading blocker and sends the
 * request, then grants the item when the reply says so.
 */
#include "level/items/IngameItemPurchase.h"

#include "economy/PaymentManager.h"
#include "economy/RewardGrant.h"
#include "framework/popups/UILoadingBlocker.h"
#include "level/flow/RunServices.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventEnums.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Enum_JewelUseType;
using VexaFramework::Network::NetworkMessageFunctions;

// True means only that the request was sent; the outcome comes through onDone. On false, onDone is
// not called.
bool IngameItemPurchase::Buy(RunServices& run, int32_t iid, int32_t price, int32_t count,
                             Enum_JewelUseType reason, std::function<void(bool granted)> onDone) {
    if (!run.payment().CheckJewel(price))
        return false;
    run.blocker().ShowLoadingBlocker(true);
    // The reply uses the run-wide services instead of `run`, so the lambda does not hold the
    // caller's reference. `count` is not sent; only the local grant uses it.
    NetworkMessageFunctions::Net_IngameItemPurchase(
        iid, 1, price,
        [iid, price, count, reason, onDone, answered = &RunServices::OfRun()](bool granted, int32_t,
                                                                              int32_t) {
            // The blocker is closed before the result is looked at, so a refused purchase releases
            // the screen too.
            if (UILoadingBlocker* blocker = answered->existingBlocker())
                blocker->CloseLoadingBlocker();
            if (granted) {
                RewardGrant::Apply(iid, count);
                AppEventManager::AppEvent_JEWEL_CONSUMED(EnumName(reason), price);
            }
            if (onDone)
                onDone(granted);
        });
    return true;
}

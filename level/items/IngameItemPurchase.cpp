#include "level/items/IngameItemPurchase.h"

#include "economy/PaymentManager.h"
#include "economy/RewardGrant.h"
#include "framework/popups/UILoadingBlocker.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventEnums.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Enum_JewelUseType;
using VexaFramework::Network::NetworkMessageFunctions;

bool IngameItemPurchase::Buy(int32_t iid, int32_t price, int32_t count, Enum_JewelUseType reason,
                             std::function<void(bool granted)> onDone) {
    if (!PaymentManager::Instance()->CheckJewel(price))
        return false;
    UILoadingBlocker::Instance()->ShowLoadingBlocker(true);
    NetworkMessageFunctions::Net_IngameItemPurchase(
        iid, 1, price, [iid, price, count, reason, onDone](bool granted, int32_t, int32_t) {
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (granted) {
                RewardGrant::Apply(iid, count);
                AppEventManager::AppEvent_JEWEL_CONSUMED(EnumName(reason), price);
            }
            if (onDone)
                onDone(granted);
        });
    return true;
}

/*
 * Tests a price against the player's balance and, on a shortage, walks the store road. The road
 * reports the click, then stops at the first obstacle: no connection, purchasing not ready, or a
 * starter pack to offer before the store. The checks spend nothing, so a caller that gets true
 * must still make the spend itself.
 */
#include "economy/PaymentManager.h"

#include "data/DataManager.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/util/GlobalFunctions.h"

bool PaymentManager::CheckJewel(int32_t jewel) {
    if (DataManager::MyInfo().IsEnoughToSpendCash(jewel))
        return true;
    PopUpJewelShop(EnumGoodsType::Gem);
    return false;
}

bool PaymentManager::CheckBattery(int32_t amount) {
    if (DataManager::MyInfo().IsEnoughToSpendBattery(amount))
        return true;
    PopUpJewelShop(EnumGoodsType::Battery);
    return false;
}

void PaymentManager::PopUpJewelShop(EnumGoodsType goodsType) {
    const StoreRoad& road = storeRoad;
    if (road.reportJewelButtonClick)
        road.reportJewelButtonClick();
    auto connectionLost = [&road] {
        if (road.showConnectionLost)
            road.showConnectionLost();
        else
            PopUpHelper::PopUpNetworkError();
    };
    const bool offline = road.isOffline ? road.isOffline() : VexaFramework::GlobalFunctions::IsOffline();
    if (offline) {
        connectionLost();
        return;
    }
    if (road.isPurchaseReady && !road.isPurchaseReady()) {
        connectionLost();
        // Starting the setup here gives the player's next press a chance to find purchasing ready.
        if (road.initPurchase)
            road.initPurchase();
        return;
    }
    // Captures goodsType by value because the starter pack may call it after this method has
    // returned.
    auto showStore = [this, goodsType] {
        if (storeRoad.showStore)
            storeRoad.showStore(goodsType);
        else
            PopUpHelper::PopUpJewelStore(goodsType, true, false);
    };
    if (road.canOfferStarterPack && road.showStarterPack && road.canOfferStarterPack()) {
        road.showStarterPack(showStore);
        return;
    }
    showStore();
}

int32_t PaymentManager::SpendJewel(int32_t jewel) {
    return DataManager::MyInfo().SpendCash(jewel);
}

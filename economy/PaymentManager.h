#pragma once
// Jewel and battery prices tested against the player's balance, the store opened on a shortage,
// and the jewel spend the server's replies apply. No state of its own beyond the store road,
// which the store code and the services install (an absent step is skipped).
//
//   if (!PaymentManager::Instance()->CheckJewel(50)) return;   // the store is open now
//   NetworkMessageFunctions::Net_UseJewel(Enum_JewelUseType::Move5, 50, ...);
#include <cstdint>
#include <functional>

#include "framework/services/Singleton.h"
#include "framework/util/EnumGoodsType.h"

class PaymentManager : public Singleton<PaymentManager> {
public:
    // The road to the store on a shortage. Defaults: the device's reachability, the framework's
    // connection-lost popup and its product store; the purchase facade counts as ready and no
    // starter pack is offered until the store code installs them.
    struct StoreRoad {
        std::function<void()> reportJewelButtonClick;
        std::function<bool()> isOffline;
        std::function<void()> showConnectionLost;
        std::function<bool()> isPurchaseReady;
        std::function<void()> initPurchase;
        std::function<bool()> canOfferStarterPack;
        std::function<void(std::function<void()> onClosed)> showStarterPack;
        std::function<void(EnumGoodsType)> showStore;
        // The time-limited sale, which the top bar's store button offers before the store.
        std::function<bool()> canShowSale;
        std::function<void()> showSale;
    };
    StoreRoad storeRoad;

    // True when the player has at least `jewel` jewels; otherwise the store opens and false.
    bool CheckJewel(int32_t jewel);
    bool CheckBattery(int32_t amount);
    void PopUpJewelShop(EnumGoodsType goodsType);
    // Spends through the player record (never below zero); the balance afterwards.
    int32_t SpendJewel(int32_t jewel);
};

#pragma once
// Shortcuts for the popups that many screens open, each shown from its library slot with the
// dark background.
#include "framework/util/EnumGoodsType.h"

class PopUpHelper {
public:
    // The connection-lost popup, unless it is the current popup already.
    static void PopUpNetworkError();
    static void PopUpAdWaiting();
    static void PopUpNotEnoughCoin();
    // The product store, unless it is the current popup already; with moveToGoodsArea it scrolls
    // to the area of goodsType.
    static void PopUpJewelStore(EnumGoodsType goodsType, bool moveToGoodsArea, bool showAfterActiveIsClosed);

    static constexpr const char* ConnectionLostClass = "PopUpConnectionLost";
    static constexpr const char* ProductStoreClass = "PopUpProductStore";
};

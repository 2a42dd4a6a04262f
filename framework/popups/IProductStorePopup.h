#pragma once
// What the framework's shortcuts ask of the product store popup, which belongs to the store
// code: the store's popup class (PopUpProductStore) implements this next to its popup base, and
// PopUpHelper::PopUpJewelStore finds it on the popup it opened.
#include "framework/util/EnumGoodsType.h"

class IProductStorePopup {
public:
    virtual ~IProductStorePopup() = default;
    // Opens the store's extended area and scrolls it to the area of that goods type.
    virtual void ScrollToGoosArea(EnumGoodsType type) = 0;
};

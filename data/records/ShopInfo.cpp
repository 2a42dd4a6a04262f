#include "data/records/ShopInfo.h"

const ShopItemInfo* ShopInfo::GetShopItemInfo(int32_t iid) const {
    for (const auto& row : shopItemList)
        if (row.iid == iid)
            return &row;
    return nullptr;
}

const ShopGoodsInfo* ShopInfo::GetCashShopInfo(int32_t cid) const {
    for (const auto& row : shopCashList)
        if (row.cid == cid)
            return &row;
    return nullptr;
}

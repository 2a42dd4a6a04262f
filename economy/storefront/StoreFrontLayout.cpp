/*
 * Chooses which catalogue rows the product store shows and in what order. BuildStoreFrontLayout
 * fills the recommended page and the full list, using PairGoodsRows to cut each goods list into
 * rows of two; the functions after it turn a package id or a pack into its name key, tag or sprite
 * name. The pack rows hold bare pointers into the caller's goods lists, so those lists must
 * outlive the layout and must not be changed while it is in use.
 */
#include "economy/storefront/StoreFrontLayout.h"

#include "framework/util/EnumGoodsType.h"

namespace {

const ShopGoodsInfo* FirstRow(const std::vector<ShopGoodsInfo>& list) {
    return list.empty() ? nullptr : &list.front();
}

}  // namespace

std::vector<StorePackRow> PairGoodsRows(const std::vector<ShopGoodsInfo>& list) {
    std::vector<StorePackRow> rows;
    // Five packs give the rows (0, 1), (2, 3) and (4, nothing). A NONE row is looked for only in
    // the second place, at odd indexes.
    for (size_t i = 0; i < list.size(); i += 2) {
        StorePackRow row{.first = &list[i]};
        if (i + 1 < list.size()) {
            if (list[i + 1].goods_type == static_cast<int32_t>(EnumGoodsType::NONE))
                row.secondIsMore = true;
            else
                row.second = &list[i + 1];
        }
        rows.push_back(row);
    }
    return rows;
}

StoreFrontLayout BuildStoreFrontLayout(const ShopInfo& shop, float avgPayPrice, bool isPaymentUser,
                                       bool offerWallInShop) {
    StoreFrontLayout layout;
    if (const ShopLineUp* lineUp = shop.GetProperShopLineUp(avgPayPrice))
        layout.recommended = shop.LineUpPackages(*lineUp);
    layout.recommendedGems = {.first = FirstRow(shop.shopCashList), .second = FirstRow(shop.shopBatteryList)};
    // The more cell does not depend on the catalogue: with no coin packs the first place stays
    // null and the second is still the more cell.
    layout.recommendedCoins = {.first = FirstRow(shop.shopCoinList), .secondIsMore = true};
    constexpr int32_t kFirstPackage = 2, kLastPackage = 5;
    for (int32_t i = 0; i <= kLastPackage - kFirstPackage; ++i) {
        // For i = 1 a paying player gets id 4 and any other player id 3.
        const int32_t pid = isPaymentUser ? kLastPackage - i : kFirstPackage + i;
        if (const PackageShopInfo* row = shop.GetPackageShopInfo(pid))
            layout.allPackages.push_back(row);
    }
    for (const std::vector<ShopGoodsInfo>* list :
         {&shop.shopCashList, &shop.shopCoinList, &shop.shopBatteryList})
        for (const StorePackRow& row : PairGoodsRows(*list)) layout.packRows.push_back(row);
    layout.offerWallCell = offerWallInShop;
    return layout;
}

std::string PackageNameKey(int32_t pid) {
    switch (pid) {
        case 2:
            return "Novice Designer";
        case 3:
            return "Aspiring Decorator";
        case 4:
            return "Talented Designer";
        case 5:
            return "Expert Decorator";
        default:
            return {};
    }
}

Enum_PackageItemTag PackageTag(int32_t pid) {
    if (pid == 4)
        return Enum_PackageItemTag::Most;
    if (pid == 5)
        return Enum_PackageItemTag::Best;
    return Enum_PackageItemTag::None;
}

std::string PackageIconSprite(int32_t pid) {
    if (pid < static_cast<int32_t>(Enum_PackageItemType::p1) ||
        pid > static_cast<int32_t>(Enum_PackageItemType::p4))
        return {};
    // The sprite number is one below the id, so package 2 gives "p1" and package 5 gives "p4".
    return "p" + std::to_string(pid - 1);
}

std::string PackIconSprite(const ShopGoodsInfo& pack) {
    const std::string cid = std::to_string(pack.cid);
    switch (static_cast<EnumGoodsType>(pack.goods_type)) {
        case EnumGoodsType::Coin:
            return "icon_coin_" + cid;
        case EnumGoodsType::Gem:
            return "icon_jam_" + cid;
        case EnumGoodsType::Battery:
            return "icon_battery_" + cid;
        default:
            return {};
    }
}

#pragma once
// What the product store shows, worked out from the catalogue before a single cell is made: the
// recommended page (the line-up's packages, the first jewel, battery and coin packs and the more
// cell) and the full list (every bundle package, the packs in rows of two, the offer-wall cell).
// Everything the server sent is taken as it comes: an empty line-up or goods list, a package id
// that does not parse or names no package row, leave that cell out instead of failing the store.
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/ShopInfo.h"

enum class Enum_PackageItemTag : int32_t { None = 0, Best = 1, Most = 2 };
// The member's name is the sprite name of the icon of the package with that id.
enum class Enum_PackageItemType : int32_t { p1 = 2, p2 = 3, p3 = 4, p4 = 5 };

// A row of two pack cells. `second` null and `secondIsMore` false: the second cell is hidden.
struct StorePackRow {
    const ShopGoodsInfo* first = nullptr;
    const ShopGoodsInfo* second = nullptr;
    bool secondIsMore = false;
};

struct StoreFrontLayout {
    // The line-up's packages in its order (none when the catalogue has no line-up).
    std::vector<const PackageShopInfo*> recommended;
    // The recommended page's two rows: (jewel pack, battery pack) and (coin pack, more cell).
    StorePackRow recommendedGems;
    StorePackRow recommendedCoins;
    // Bundle packages 2, 3, 4, 5 (5, 4, 3, 2 for a paying player), those with a row.
    std::vector<const PackageShopInfo*> allPackages;
    // Jewel, then coin, then battery packs, each list paired in order.
    std::vector<StorePackRow> packRows;
    bool offerWallCell = false;
};

// `avgPayPrice` is the player's average payment; `isPaymentUser` orders the full list's
// packages; `offerWallInShop` is whether the offer wall may be offered in the store.
StoreFrontLayout BuildStoreFrontLayout(const ShopInfo& shop, float avgPayPrice, bool isPaymentUser,
                                       bool offerWallInShop);

// The rows of two of one goods list: 1st with 2nd, 3rd with 4th ...; a second row whose
// `goods_type` is NONE becomes the more cell.
std::vector<StorePackRow> PairGoodsRows(const std::vector<ShopGoodsInfo>& list);

// The localisation key of a bundle package's name (empty for an id with none), and its tag.
std::string PackageNameKey(int32_t pid);
Enum_PackageItemTag PackageTag(int32_t pid);
// The icon sprite of a package ("p1" .. "p4"; empty for another id).
std::string PackageIconSprite(int32_t pid);
// The main icon of a pack: "icon_coin_{cid}", "icon_jam_{cid}" or "icon_battery_{cid}" by its
// goods type; empty for another type.
std::string PackIconSprite(const ShopGoodsInfo& pack);

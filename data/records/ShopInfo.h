#pragma once
// The store catalogue of the game data (`shopInfo`), with its row types; every list keeps the
// server's order. The economy reads it; here it is the stored shape, the lookups and the line-up
// choice. Reading is row by row: a row of the wrong shape is left out (and logged) instead of
// failing the whole game data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"

struct ShopLineUp {
    int32_t cid = 0;
    float cond_from = 0.0f;
    float cond_to = 0.0f;
    std::string cids;
    std::string pids;

    bool operator==(const ShopLineUp&) const = default;
};
NESTWELL_JSON(ShopLineUp, cid, cond_from, cond_to, cids, pids)

struct ShopSPOLineUp {
    int32_t cid = 0;
    float cond_from = 0.0f;
    float cond_to = 0.0f;
    std::string pids;

    bool operator==(const ShopSPOLineUp&) const = default;
};
NESTWELL_JSON(ShopSPOLineUp, cid, cond_from, cond_to, pids)

// One coin, jewel or battery pack.
struct ShopGoodsInfo {
    int32_t cid = 0;
    std::string name;
    int32_t price = 0;
    int32_t amount = 0;
    int32_t tag = 0;
    int32_t sale_rate = 0;
    int32_t goods_type = 0;

    // The store product id of the pack: "qx_a_" + `name`.
    std::string PrductID() const { return "qx_a_" + name; }

    bool operator==(const ShopGoodsInfo&) const = default;
};
NESTWELL_JSON(ShopGoodsInfo, cid, name, price, amount, tag, sale_rate, goods_type)

#define NESTWELL_PACKAGE_BUNDLES \
    int32_t bundle_1_id = 0;     \
    int32_t bundle_1_cnt = 0;    \
    int32_t bundle_2_id = 0;     \
    int32_t bundle_2_cnt = 0;    \
    int32_t bundle_3_id = 0;     \
    int32_t bundle_3_cnt = 0;    \
    int32_t bundle_4_id = 0;     \
    int32_t bundle_4_cnt = 0;    \
    int32_t bundle_5_id = 0;     \
    int32_t bundle_5_cnt = 0;    \
    int32_t bundle_6_id = 0;     \
    int32_t bundle_6_cnt = 0;    \
    int32_t bundle_7_id = 0;     \
    int32_t bundle_7_cnt = 0;    \
    int32_t bundle_8_id = 0;     \
    int32_t bundle_8_cnt = 0;

struct PackageShopInfo {
    int32_t pid = 0;
    int32_t package_type = 0;
    std::string name;
    int32_t cash = 0;
    int32_t price = 0;
    int32_t unlock_level = 0;
    NESTWELL_PACKAGE_BUNDLES
    int32_t discountrate_tag = 0;

    bool operator==(const PackageShopInfo&) const = default;
};
NESTWELL_JSON(PackageShopInfo, pid, package_type, name, cash, price, unlock_level, bundle_1_id, bundle_1_cnt,
              bundle_2_id, bundle_2_cnt, bundle_3_id, bundle_3_cnt, bundle_4_id, bundle_4_cnt, bundle_5_id,
              bundle_5_cnt, bundle_6_id, bundle_6_cnt, bundle_7_id, bundle_7_cnt, bundle_8_id, bundle_8_cnt,
              discountrate_tag)

struct PackageSPOShopInfo {
    int32_t pid = 0;
    int32_t package_type = 0;
    std::string name;
    int32_t cash = 0;
    int32_t pre_price = 0;
    int32_t price = 0;
    int32_t unlock_level = 0;
    NESTWELL_PACKAGE_BUNDLES
    int32_t discountrate_tag = 0;

    bool operator==(const PackageSPOShopInfo&) const = default;
};
NESTWELL_JSON(PackageSPOShopInfo, pid, package_type, name, cash, pre_price, price, unlock_level, bundle_1_id,
              bundle_1_cnt, bundle_2_id, bundle_2_cnt, bundle_3_id, bundle_3_cnt, bundle_4_id, bundle_4_cnt,
              bundle_5_id, bundle_5_cnt, bundle_6_id, bundle_6_cnt, bundle_7_id, bundle_7_cnt, bundle_8_id,
              bundle_8_cnt, discountrate_tag)

#undef NESTWELL_PACKAGE_BUNDLES

// Jewel prices of one in-level item or start booster, in three bundles.
struct ShopItemInfo {
    int32_t iid = 0;
    int32_t bundle_1_cnt = 0;
    int32_t bundle_1_price = 0;
    int32_t bundle_2_cnt = 0;
    int32_t bundle_2_price = 0;
    int32_t bundle_3_cnt = 0;
    int32_t bundle_3_price = 0;

    bool operator==(const ShopItemInfo&) const = default;
};
NESTWELL_JSON(ShopItemInfo, iid, bundle_1_cnt, bundle_1_price, bundle_2_cnt, bundle_2_price, bundle_3_cnt,
              bundle_3_price)

struct ShopInfo {
    std::vector<ShopLineUp> shopLineUp;
    std::vector<ShopGoodsInfo> shopCashList;
    std::vector<PackageShopInfo> shopPackageList;
    std::vector<PackageSPOShopInfo> shopPackageSPOList;
    std::vector<ShopItemInfo> shopItemList;
    std::vector<ShopSPOLineUp> shopSPOLineUp;
    std::vector<ShopGoodsInfo> shopCoinList;
    std::vector<ShopGoodsInfo> shopBatteryList;

    // First match in list order, or null.
    const ShopItemInfo* GetShopItemInfo(int32_t iid) const;
    const ShopGoodsInfo* GetCashShopInfo(int32_t cid) const;
    const PackageShopInfo* GetPackageShopInfo(int32_t pid) const;
    const PackageSPOShopInfo* GetPackageSPOShopInfo(int32_t pid) const;

    // The line-up for an average payment: the first row whose range holds it (both ends
    // included), else the last row; null only when the list is empty.
    const ShopLineUp* GetProperShopLineUp(float avg_price) const;
    const ShopSPOLineUp* GetProperShopSPOLineUp(float avg_price) const;

    // The bundle packages a line-up recommends, in its order: ids that do not parse, and ids
    // with no package row, are skipped.
    std::vector<const PackageShopInfo*> LineUpPackages(const ShopLineUp& lineUp) const;
    // The special-offer package a line-up names, or null when its id does not parse or has no row.
    const PackageSPOShopInfo* LineUpSPOPackage(const ShopSPOLineUp& lineUp) const;
    // Whether the special offer may be shown: the line-up for the average payment names a
    // package whose `unlock_level` the player's level has reached.
    bool IsAvailableLevelToShowSPO(float avg_price, int32_t currentLevel) const;

    // The goods rows of one kind (`EnumGoodsType` 0 coin, 1 jewel, 2 battery); empty otherwise.
    const std::vector<ShopGoodsInfo>& GoodsList(int32_t goodsType) const;

    bool operator==(const ShopInfo&) const = default;
};

// Writes every list; reads each list row by row, leaving out the rows of the wrong shape.
void to_json(nlohmann::json& j, const ShopInfo& info);
void to_json(nlohmann::ordered_json& j, const ShopInfo& info);
void from_json(const nlohmann::json& j, ShopInfo& info);
void from_json(const nlohmann::ordered_json& j, ShopInfo& info);

#pragma once
// The store's product ids: fixed in the client as the member names of the product enumerations
// (the member's value is the pack or package number the catalogue uses), registered with the
// platform store in `AllRegisteredProductIds` order. `EnumProductList` (the older jewel packs) is
// never registered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/CatalogueEnums.h"

enum class EnumCoinProductList : int32_t {
    qx_a_coin_299 = 1,
    qx_a_coin_499 = 2,
    qx_a_coin_999 = 3,
    qx_a_coin_2099 = 4
};
enum class EnumJewelProductList : int32_t {
    qx_a_jewel_299 = 0,
    qx_a_jewel_499 = 1,
    qx_a_jewel_999 = 2,
    qx_a_jewel_2099 = 3
};
enum class EnumBatteryProductList : int32_t {
    qx_a_battery_299 = 1,
    qx_a_battery_499 = 2,
    qx_a_battery_999 = 3,
    qx_a_battery_2099 = 4
};
enum class EnumPackageProductList : int32_t { qx_a_package_starter = 0 };
enum class EnumPackageBundleProductList : int32_t {
    qx_a_package_499 = 2,
    qx_a_package_999 = 3,
    qx_a_package_1999 = 4,
    qx_a_package_3999 = 5
};
enum class EnumPackageSPOProductList : int32_t {
    vd_specialoffer_price_199 = 1,
    vd_specialoffer_price_499 = 2,
    vd_specialoffer_price_999 = 3,
    vd_specialoffer_price_1999 = 4,
    vd_specialoffer_price_3499 = 5,
    vd_specialoffer_price_4999 = 6
};
enum class EnumPackageSeasonPassVip : int32_t { vd_vip_pass = 1 };
enum class EnumPackageSaleProductList : int32_t {
    vd_black_tier1_99 = 1,
    vd_black_tier1_199 = 2,
    vd_black_tier2_299 = 3,
    vd_black_tier2_499 = 4,
    vd_black_tier3_399 = 5,
    vd_black_tier3_699 = 6,
    vd_black_tier4_599 = 7,
    vd_black_tier4_999 = 8,
    vd_black_tier5_1499 = 9,
    vd_black_tier5_2999 = 10
};
// The piggy bank's package: the piggy reply's `pid` names the member that sells it.
enum class EnumPackagePiggyBankProductList : int32_t { vd_piggy_bank_299 = 1 };
enum class EnumProductList : int32_t {
    vd_jewel_110_new = 7,
    vd_jewel_300_new = 8,
    vd_jewel_700 = 9,
    vd_jewel_1500 = 10,
    vd_jewel_3000 = 11,
    vd_jewel_4500 = 12
};

// The member's name, which is the product id; empty for a value the enumeration does not hold.
std::string ProductId(EnumCoinProductList value);
std::string ProductId(EnumJewelProductList value);
std::string ProductId(EnumBatteryProductList value);
std::string ProductId(EnumPackageProductList value);
std::string ProductId(EnumPackageBundleProductList value);
std::string ProductId(EnumPackageSPOProductList value);
std::string ProductId(EnumPackageSeasonPassVip value);
std::string ProductId(EnumPackageSaleProductList value);
std::string ProductId(EnumPackagePiggyBankProductList value);
std::string ProductId(EnumProductList value);

// The product id of a store bundle package or a special-offer package by its `pid`; empty when
// the enumeration has no member of that value.
std::string BundlePackageProductId(int32_t pid);
std::string SPOPackageProductId(int32_t pid);
std::string PiggyBankProductId(int32_t pid);

// Every registered product id, in the order of registration: coin, jewel, battery, starter
// package, bundle packages, special offers, the VIP pass, the sale packages, the piggy bank.
const std::vector<std::string>& AllRegisteredProductIds();

// The purchase kind a registered product id is confirmed under (a pack its goods kind, the
// special offer `spo`, the VIP pass `seasonpass`, every other package `package`); none for an id
// that is not registered.
std::optional<VexaFramework::Network::Enum_PurchaseType> PurchaseTypeOfProduct(const std::string& productID);

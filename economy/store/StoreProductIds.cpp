/*
 * Maps product enumeration values to store product ids, and product ids to the purchase kind they
 * are confirmed under, from one constant table per enumeration. The `ProductId` overloads and the
 * three pid functions search a table by value, `AllRegisteredProductIds` joins nine of the tables
 * into one list, and `PurchaseTypeOfProduct` searches the same nine by id. The tenth,
 * `kOlderJewel`, serves `ProductId` alone. An unknown value or id gives an empty answer, not an
 * error, so callers have to check for it.
 */
#include "economy/store/StoreProductIds.h"

#include <algorithm>
#include <utility>

namespace {

using VexaFramework::Network::Enum_PurchaseType;

// Pairs each enumeration member with its id as a string, because the strings are not derived from
// the enumerators. A new member needs a row in its table as well: without one `ProductId` returns
// an empty string for it, and the id is neither registered nor given a purchase kind.
template <class E>
using Members = std::vector<std::pair<E, const char*>>;

const Members<EnumCoinProductList> kCoin = {{EnumCoinProductList::qx_a_coin_299, "qx_a_coin_299"},
                                            {EnumCoinProductList::qx_a_coin_499, "qx_a_coin_499"},
                                            {EnumCoinProductList::qx_a_coin_999, "qx_a_coin_999"},
                                            {EnumCoinProductList::qx_a_coin_2099, "qx_a_coin_2099"}};
// Jewel values start at 0 while coin and battery values start at 1, so a bare number means nothing
// without its enumeration: 1 is `qx_a_coin_299` but `qx_a_jewel_499`.
const Members<EnumJewelProductList> kJewel = {{EnumJewelProductList::qx_a_jewel_299, "qx_a_jewel_299"},
                                              {EnumJewelProductList::qx_a_jewel_499, "qx_a_jewel_499"},
                                              {EnumJewelProductList::qx_a_jewel_999, "qx_a_jewel_999"},
                                              {EnumJewelProductList::qx_a_jewel_2099, "qx_a_jewel_2099"}};
const Members<EnumBatteryProductList> kBattery = {
    {EnumBatteryProductList::qx_a_battery_299, "qx_a_battery_299"},
    {EnumBatteryProductList::qx_a_battery_499, "qx_a_battery_499"},
    {EnumBatteryProductList::qx_a_battery_999, "qx_a_battery_999"},
    {EnumBatteryProductList::qx_a_battery_2099, "qx_a_battery_2099"}};
const Members<EnumPackageProductList> kStarter = {
    {EnumPackageProductList::qx_a_package_starter, "qx_a_package_starter"}};
const Members<EnumPackageBundleProductList> kBundle = {
    {EnumPackageBundleProductList::qx_a_package_499, "qx_a_package_499"},
    {EnumPackageBundleProductList::qx_a_package_999, "qx_a_package_999"},
    {EnumPackageBundleProductList::qx_a_package_1999, "qx_a_package_1999"},
    {EnumPackageBundleProductList::qx_a_package_3999, "qx_a_package_3999"}};
const Members<EnumPackageSPOProductList> kSpo = {
    {EnumPackageSPOProductList::vd_specialoffer_price_199, "vd_specialoffer_price_199"},
    {EnumPackageSPOProductList::vd_specialoffer_price_499, "vd_specialoffer_price_499"},
    {EnumPackageSPOProductList::vd_specialoffer_price_999, "vd_specialoffer_price_999"},
    {EnumPackageSPOProductList::vd_specialoffer_price_1999, "vd_specialoffer_price_1999"},
    {EnumPackageSPOProductList::vd_specialoffer_price_3499, "vd_specialoffer_price_3499"},
    {EnumPackageSPOProductList::vd_specialoffer_price_4999, "vd_specialoffer_price_4999"}};
const Members<EnumPackageSeasonPassVip> kVip = {{EnumPackageSeasonPassVip::vd_vip_pass, "vd_vip_pass"}};
const Members<EnumPackageSaleProductList> kSale = {
    {EnumPackageSaleProductList::vd_black_tier1_99, "vd_black_tier1_99"},
    {EnumPackageSaleProductList::vd_black_tier1_199, "vd_black_tier1_199"},
    {EnumPackageSaleProductList::vd_black_tier2_299, "vd_black_tier2_299"},
    {EnumPackageSaleProductList::vd_black_tier2_499, "vd_black_tier2_499"},
    {EnumPackageSaleProductList::vd_black_tier3_399, "vd_black_tier3_399"},
    {EnumPackageSaleProductList::vd_black_tier3_699, "vd_black_tier3_699"},
    {EnumPackageSaleProductList::vd_black_tier4_599, "vd_black_tier4_599"},
    {EnumPackageSaleProductList::vd_black_tier4_999, "vd_black_tier4_999"},
    {EnumPackageSaleProductList::vd_black_tier5_1499, "vd_black_tier5_1499"},
    {EnumPackageSaleProductList::vd_black_tier5_2999, "vd_black_tier5_2999"}};
const Members<EnumPackagePiggyBankProductList> kPiggy = {
    {EnumPackagePiggyBankProductList::vd_piggy_bank_299, "vd_piggy_bank_299"}};
// Left out of both `AllRegisteredProductIds` and `PurchaseTypeOfProduct`. The two must stay in
// step: an id added only to the first would be registered without a purchase kind.
const Members<EnumProductList> kOlderJewel = {{EnumProductList::vd_jewel_110_new, "vd_jewel_110_new"},
                                              {EnumProductList::vd_jewel_300_new, "vd_jewel_300_new"},
                                              {EnumProductList::vd_jewel_700, "vd_jewel_700"},
                                              {EnumProductList::vd_jewel_1500, "vd_jewel_1500"},
                                              {EnumProductList::vd_jewel_3000, "vd_jewel_3000"},
                                              {EnumProductList::vd_jewel_4500, "vd_jewel_4500"}};

// Scans the table and copies the first matching name. The enumerations have a fixed underlying
// type, so a number cast from outside is a legal value even when no member has it; it matches no
// row and ends in the empty string.
template <class E>
std::string NameOf(const Members<E>& members, E value) {
    for (const auto& [member, name] : members)
        if (member == value)
            return name;
    return {};
}

// Compares the characters, not the pointers, because `id` is a `std::string`. The match is exact,
// so a difference in case or a stray space counts as not held.
template <class E>
bool Holds(const Members<E>& members, const std::string& id) {
    return std::any_of(members.begin(), members.end(), [&](const auto& m) { return id == m.second; });
}

}  // namespace

std::string ProductId(EnumCoinProductList value) {
    return NameOf(kCoin, value);
}
std::string ProductId(EnumJewelProductList value) {
    return NameOf(kJewel, value);
}
std::string ProductId(EnumBatteryProductList value) {
    return NameOf(kBattery, value);
}
std::string ProductId(EnumPackageProductList value) {
    return NameOf(kStarter, value);
}
std::string ProductId(EnumPackageBundleProductList value) {
    return NameOf(kBundle, value);
}
std::string ProductId(EnumPackageSPOProductList value) {
    return NameOf(kSpo, value);
}
std::string ProductId(EnumPackageSeasonPassVip value) {
    return NameOf(kVip, value);
}
std::string ProductId(EnumPackageSaleProductList value) {
    return NameOf(kSale, value);
}
std::string ProductId(EnumPackagePiggyBankProductList value) {
    return NameOf(kPiggy, value);
}
std::string ProductId(EnumProductList value) {
    return NameOf(kOlderJewel, value);
}

// The cast does no checking; the table search decides. Pid 2 gives `qx_a_package_499`, while pid 1
// gives an empty string because the bundle values run from 2 to 5.
std::string BundlePackageProductId(int32_t pid) {
    return ProductId(static_cast<EnumPackageBundleProductList>(pid));
}

std::string SPOPackageProductId(int32_t pid) {
    return ProductId(static_cast<EnumPackageSPOProductList>(pid));
}

std::string PiggyBankProductId(int32_t pid) {
    return ProductId(static_cast<EnumPackagePiggyBankProductList>(pid));
}

// Builds the list on the first call and returns the same vector afterwards, so the reference stays
// valid until the program shuts down. The first call must come after this file's tables are
// constructed, not from another file's static initialiser, since whatever it finds is kept for the
// whole run.
const std::vector<std::string>& AllRegisteredProductIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all;
        // A generic lambda, because each table has its own element type; only the string half of a
        // row goes into the list.
        auto add = [&](const auto& members) {
            for (const auto& member : members) all.emplace_back(member.second);
        };
        add(kCoin);
        add(kJewel);
        add(kBattery);
        add(kStarter);
        add(kBundle);
        add(kSpo);
        add(kVip);
        add(kSale);
        add(kPiggy);
        return all;
    }();
    return ids;
}

// Tries the tables one after another. No id stands in two tables, so the order of the checks does
// not affect the result. `qx_a_jewel_499` gives `cash`, and `vd_jewel_700` gives no value because
// the older jewel table is not searched.
std::optional<Enum_PurchaseType> PurchaseTypeOfProduct(const std::string& productID) {
    if (Holds(kCoin, productID))
        return Enum_PurchaseType::coin;
    if (Holds(kJewel, productID))
        return Enum_PurchaseType::cash;
    if (Holds(kBattery, productID))
        return Enum_PurchaseType::battery;
    if (Holds(kSpo, productID))
        return Enum_PurchaseType::spo;
    if (Holds(kVip, productID))
        return Enum_PurchaseType::seasonpass;
    // Four tables share one kind, so the kind alone does not tell a starter, bundle, sale or piggy
    // bank product apart; the product id is still needed for that.
    if (Holds(kStarter, productID) || Holds(kBundle, productID) || Holds(kSale, productID) ||
        Holds(kPiggy, productID))
        return Enum_PurchaseType::package;
    return std::nullopt;
}

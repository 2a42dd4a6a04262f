/*
 * Builds the grant table by walking the content's lists in a fixed order: coin, jewel and battery
 * packs, bundle and special-offer packages, starter pack, VIP pass, sale packages and piggy banks.
 * Each row is turned into a product id, matched against the ids known here where its list has such
 * a set, and handed to Add, which keeps the first row of an id. Load starts from empty tables, so
 * it can be run again, and rows it skips leave a line in the problems list.
 */
#include "server/rules/StoreProducts.h"

#include <set>

#include "server/rules/PiggyRules.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

// The product ids the store registers, by the number the catalogue's rows use.
const std::map<int32_t, std::string> kBundleIds = {
    {2, "qx_a_package_499"}, {3, "qx_a_package_999"}, {4, "qx_a_package_1999"}, {5, "qx_a_package_3999"}};
const std::map<int32_t, std::string> kSpoIds = {
    {1, "vd_specialoffer_price_199"},  {2, "vd_specialoffer_price_499"},  {3, "vd_specialoffer_price_999"},
    {4, "vd_specialoffer_price_1999"}, {5, "vd_specialoffer_price_3499"}, {6, "vd_specialoffer_price_4999"}};
// Pack ids are built from catalogue names, so this set decides which of them become products; a
// new pack needs an entry here as well as its row.
const std::set<std::string> kPackIds = {"qx_a_coin_299",    "qx_a_coin_499",    "qx_a_coin_999",
                                        "qx_a_coin_2099",   "qx_a_jewel_299",   "qx_a_jewel_499",
                                        "qx_a_jewel_999",   "qx_a_jewel_2099",  "qx_a_battery_299",
                                        "qx_a_battery_499", "qx_a_battery_999", "qx_a_battery_2099"};
const std::set<std::string> kSaleIds = {"vd_black_tier1_99",  "vd_black_tier1_199", "vd_black_tier2_299",
                                        "vd_black_tier2_499", "vd_black_tier3_399", "vd_black_tier3_699",
                                        "vd_black_tier4_599", "vd_black_tier4_999", "vd_black_tier5_1499",
                                        "vd_black_tier5_2999"};

bool IsInt(const json& row, const char* name) {
    return row.contains(name) && row[name].is_number_integer();
}

// A number outside the int32 range gives the fallback rather than a truncated value. Negative
// numbers pass, so callers test for amounts above 0 themselves.
int32_t IntOr(const json& row, const char* name, int32_t fallback = 0) {
    if (!IsInt(row, name))
        return fallback;
    const int64_t value = row[name].get<int64_t>();
    return value < INT32_MIN || value > INT32_MAX ? fallback : static_cast<int32_t>(value);
}

const json& List(const json& parent, const char* name) {
    // Static, because the function returns a reference that must outlive the call. A missing or
    // misshapen list simply loops zero times.
    static const json empty = json::array();
    return parent.is_object() && parent.contains(name) && parent[name].is_array() ? parent[name] : empty;
}

// A package's rewards: its jewels, then bundles 1 to `bundles`.
std::vector<std::pair<int32_t, int32_t>> PackageRewards(const json& row, int bundles) {
    // A bundle lacking an id or count is skipped without ending the scan. A row with cash 50,
    // bundle_1 of 1000 x 200 and bundle_3 of 1002 x 2 gives {1001, 50}, {1000, 200}, {1002, 2}.
    std::vector<std::pair<int32_t, int32_t>> rewards;
    if (int32_t cash = IntOr(row, "cash"); cash > 0)
        rewards.emplace_back(1001, cash);
    for (int b = 1; b <= bundles; ++b) {
        const std::string prefix = "bundle_" + std::to_string(b);
        const int32_t id = IntOr(row, (prefix + "_id").c_str());
        const int32_t count = IntOr(row, (prefix + "_cnt").c_str());
        if (id > 0 && count > 0)
            rewards.emplace_back(id, count);
    }
    return rewards;
}

}  // namespace

void StoreProducts::Add(StoreProductGrant grant) {
    if (_products.count(grant.productId)) {
        _problems.push_back("store product " + grant.productId + " listed twice; the first row is kept");
        return;
    }
    // The key is copied out first, since `grant` is moved from in the same call that needs its id.
    std::string id = grant.productId;
    _products.emplace(std::move(id), std::move(grant));
}

void StoreProducts::Load(const ServerContent& content) {
    _products.clear();
    _problems.clear();
    _piggyBanks.clear();
    // The conditional yields a temporary copy, which this reference keeps alive until Load
    // returns.
    const json& shop =
        content.GameInfo().contains("shopInfo") ? content.GameInfo()["shopInfo"] : json::object();

    // The number is both the goods_type a row must carry and the index into `kinds` and
    // `currencies`, so the three arrays have to stay in step.
    static const std::pair<const char*, int32_t> packLists[] = {
        {"shopCoinList", 0}, {"shopCashList", 1}, {"shopBatteryList", 2}};
    static const char* kinds[] = {"coin", "cash", "battery"};
    static const int32_t currencies[] = {1000, 1001, 1002};
    for (const auto& [list, goods] : packLists)
        for (const auto& row : List(shop, list)) {
            if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
                IntOr(row, "goods_type", -1) != goods) {
                _problems.push_back(std::string("shopInfo.") + list +
                                    ": a row of the wrong shape is left out");
                continue;
            }
            // For example, the name "coin_299" becomes "qx_a_coin_299".
            const std::string id = "qx_a_" + row["name"].get<std::string>();
            if (!kPackIds.count(id)) {
                _problems.push_back(std::string("shopInfo.") + list + ": " + id + " is not a store product");
                continue;
            }
            StoreProductGrant grant{id, kinds[goods], {}, false};
            // Without a positive amount the pack still enters the table, with an empty reward
            // list.
            if (int32_t amount = IntOr(row, "amount"); amount > 0)
                grant.rewards.emplace_back(currencies[goods], amount);
            Add(std::move(grant));
        }

    auto packages = [&](const char* list, const std::map<int32_t, std::string>& ids, const char* kind,
                        int bundles) {
        for (const auto& row : List(shop, list)) {
            // A missing pid reads as -1, which neither id map holds, so it is reported like an
            // unknown one.
            auto id = row.is_object() ? ids.find(IntOr(row, "pid", -1)) : ids.end();
            if (id == ids.end()) {
                _problems.push_back(std::string("shopInfo.") + list +
                                    ": a row without a known pid is left out");
                continue;
            }
            Add({id->second, kind, PackageRewards(row, bundles), false});
        }
    };
    // The store grants a bundle package's jewels and its first four bundles.
    packages("shopPackageList", kBundleIds, "package", 4);
    packages("shopPackageSPOList", kSpoIds, "spo", 8);

    const json& offers = content.StoreOffers();
    // The two single offers are optional: when absent they are skipped without a report. The VIP
    // pass is the one product that sets `vipPass`.
    if (offers.contains("starter_pack") && offers["starter_pack"].is_object())
        Add({"qx_a_package_starter", "package", PackageRewards(offers["starter_pack"], 8), false});
    if (offers.contains("vip_pass") && offers["vip_pass"].is_object())
        Add({"vd_vip_pass", "seasonpass", PackageRewards(offers["vip_pass"], 8), true});
    for (const auto& row : List(offers, "sale_packages")) {
        const std::string id = row.is_object() && row.contains("name") && row["name"].is_string()
                                   ? "vd_" + row["name"].get<std::string>()
                                   : "";
        // A row that is no object or has no text name ends up here too, as its id matches no sale
        // product.
        if (!kSaleIds.count(id)) {
            _problems.push_back("store_offers.sale_packages: a row without a sale product name is left out");
            continue;
        }
        Add({id, "package", PackageRewards(row, 8), false});
    }
    const PiggyRules piggy(content);
    for (const auto& [pid, id] : piggy.Products().items()) {
        // The empty reward list is deliberate here; IsPiggyBank tells such a product from a pack
        // that has no rewards.
        Add({id.get<std::string>(), "package", {}, false});
        _piggyBanks.insert(id.get<std::string>());
    }
}

// The pointer leads into the table and is good until the next Load; nullptr means the id is not
// sold.
const StoreProductGrant* StoreProducts::Find(const std::string& productId) const {
    auto it = _products.find(productId);
    return it == _products.end() ? nullptr : &it->second;
}

}  // namespace nestwell::server

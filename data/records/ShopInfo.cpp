/*
 * Reads and writes the shop's eight lists and answers lookups in them. Reading is tolerant: a
 * broken row or list is logged and left out while the rest still loads, so lookups must cope with
 * missing rows and report them as null. Offers are chosen in two steps: an average price selects a
 * line-up row, and the ids in its text are then resolved to package rows. The returned pointers
 * lead into the lists and become invalid when the lists are read again.
 */
#include "data/records/ShopInfo.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "framework/services/TLog.h"

namespace {

const VexaFramework::TLog& ShopLog() {
    static const VexaFramework::TLog log("ShopInfo", true);
    return log;
}

template <class Row, class Key>
const Row* FirstWith(const std::vector<Row>& rows, Key Row::*key, Key value) {
    // Takes the key as a pointer to member, so one search serves lists with different id fields.
    // When an id occurs twice, the earlier row wins.
    for (const auto& row : rows)
        if (row.*key == value)
            return &row;
    return nullptr;
}

// The line-up rule shared by the store and the special offer: first row holding the average,
// else the last row.
template <class Row>
const Row* ProperLineUp(const std::vector<Row>& rows, float avg) {
    // Both ends are inclusive and list order decides: with rows 0 to 5 and 5 to 20, an average of
    // 5 takes the first and 12 the second.
    for (const auto& row : rows)
        if (row.cond_from <= avg && avg <= row.cond_to)
            return &row;
    // An average outside every range, below as well as above, gets the last row. Only an empty
    // list gives null.
    return rows.empty() ? nullptr : &rows.back();
}

std::optional<int32_t> ParseId(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The id must fill the trimmed text: " 12 " gives 12, while "12a", "1 2", "+12", an empty text
    // and a number beyond 32 bits give no id.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

template <class Json, class Row>
void ReadRows(const Json& j, const char* name, std::vector<Row>& rows) {
    // Cleared before any check, so a missing or malformed list ends up empty and never keeps rows
    // from an earlier read.
    rows.clear();
    if (!j.is_object())
        return;
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return;
    if (!it->is_array()) {
        ShopLog().LogError("shopInfo.{0} is not a list; left empty", name);
        return;
    }
    size_t index = 0;
    for (const auto& value : *it) {
        // The try block sits inside the loop so that one bad row costs only itself. The row is
        // converted before it is appended, so a failure leaves no half-read entry.
        try {
            rows.push_back(value.template get<Row>());
        } catch (const std::exception& e) {
            ShopLog().LogError("shopInfo.{0}[{1}] left out: {2}", name, index, e.what());
        }
        // Counts rejected rows too, so the logged index is the position in the received list, not
        // in the one being built.
        ++index;
    }
}

template <class Json>
void WriteShop(Json& j, const ShopInfo& info) {
    // These keys must match the names in ReadShop, because a name that differs is read back as an
    // empty list without any log line.
    j = Json::object();
    j["shopLineUp"] = info.shopLineUp;
    j["shopCashList"] = info.shopCashList;
    j["shopPackageList"] = info.shopPackageList;
    j["shopPackageSPOList"] = info.shopPackageSPOList;
    j["shopItemList"] = info.shopItemList;
    j["shopSPOLineUp"] = info.shopSPOLineUp;
    j["shopCoinList"] = info.shopCoinList;
    j["shopBatteryList"] = info.shopBatteryList;
}

template <class Json>
void ReadShop(const Json& j, ShopInfo& info) {
    ReadRows(j, "shopLineUp", info.shopLineUp);
    ReadRows(j, "shopCashList", info.shopCashList);
    ReadRows(j, "shopPackageList", info.shopPackageList);
    ReadRows(j, "shopPackageSPOList", info.shopPackageSPOList);
    ReadRows(j, "shopItemList", info.shopItemList);
    ReadRows(j, "shopSPOLineUp", info.shopSPOLineUp);
    ReadRows(j, "shopCoinList", info.shopCoinList);
    ReadRows(j, "shopBatteryList", info.shopBatteryList);
}

}  // namespace

const ShopItemInfo* ShopInfo::GetShopItemInfo(int32_t iid) const {
    return FirstWith(shopItemList, &ShopItemInfo::iid, iid);
}

const ShopGoodsInfo* ShopInfo::GetCashShopInfo(int32_t cid) const {
    return FirstWith(shopCashList, &ShopGoodsInfo::cid, cid);
}

const PackageShopInfo* ShopInfo::GetPackageShopInfo(int32_t pid) const {
    return FirstWith(shopPackageList, &PackageShopInfo::pid, pid);
}

const PackageSPOShopInfo* ShopInfo::GetPackageSPOShopInfo(int32_t pid) const {
    return FirstWith(shopPackageSPOList, &PackageSPOShopInfo::pid, pid);
}

const ShopLineUp* ShopInfo::GetProperShopLineUp(float avg_price) const {
    return ProperLineUp(shopLineUp, avg_price);
}

const ShopSPOLineUp* ShopInfo::GetProperShopSPOLineUp(float avg_price) const {
    return ProperLineUp(shopSPOLineUp, avg_price);
}

std::vector<const PackageShopInfo*> ShopInfo::LineUpPackages(const ShopLineUp& lineUp) const {
    std::vector<const PackageShopInfo*> packages;
    std::string_view rest = lineUp.pids;
    while (true) {
        // For "101, 102," the parts are "101", " 102" and an empty one: two packages are looked up
        // and the empty part is logged. An empty text likewise yields one skipped part. The result
        // keeps the order of the text, repeats included.
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        auto id = ParseId(part);
        if (!id)
            ShopLog().LogError("line-up {0}: package id \"{1}\" skipped", lineUp.cid, std::string(part));
        else if (const PackageShopInfo* row = GetPackageShopInfo(*id))
            packages.push_back(row);
        else
            ShopLog().LogError("line-up {0}: no package row {1}", lineUp.cid, *id);
        // Tested after the part is handled, since the last id has no comma behind it.
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return packages;
}

const PackageSPOShopInfo* ShopInfo::LineUpSPOPackage(const ShopSPOLineUp& lineUp) const {
    // The text is read as a single id here, so a comma-separated list such as "7,8" gives null.
    auto id = ParseId(lineUp.pids);
    return id ? GetPackageSPOShopInfo(*id) : nullptr;
}

bool ShopInfo::IsAvailableLevelToShowSPO(float avg_price, int32_t currentLevel) const {
    const ShopSPOLineUp* lineUp = GetProperShopSPOLineUp(avg_price);
    if (!lineUp)
        return false;
    const PackageSPOShopInfo* package = LineUpSPOPackage(*lineUp);
    // The unlock level itself already counts as reached. A line-up whose package cannot be found
    // hides the offer.
    return package && currentLevel >= package->unlock_level;
}

const std::vector<ShopGoodsInfo>& ShopInfo::GoodsList(int32_t goodsType) const {
    // Static, because the function returns a reference that must outlive the call; an unknown type
    // gets this empty list.
    static const std::vector<ShopGoodsInfo> none;
    switch (goodsType) {
        case 0:
            return shopCoinList;
        case 1:
            return shopCashList;
        case 2:
            return shopBatteryList;
        default:
            return none;
    }
}

void to_json(nlohmann::json& j, const ShopInfo& info) {
    WriteShop(j, info);
}
void to_json(nlohmann::ordered_json& j, const ShopInfo& info) {
    WriteShop(j, info);
}
void from_json(const nlohmann::json& j, ShopInfo& info) {
    ReadShop(j, info);
}
void from_json(const nlohmann::ordered_json& j, ShopInfo& info) {
    ReadShop(j, info);
}

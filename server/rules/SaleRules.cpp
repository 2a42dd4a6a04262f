/*
 * Checks the sales content once, in the constructor, then answers login, claim and purchase calls
 * from the result and the caller's clock. A sale with broken settings loses its windows, and that
 * alone switches it off, because the calls ask OpenWindow first. A player's progress is read
 * through SaleState as a copy; the claim and purchase methods change that copy and write it back
 * to `player.state["sale"]`, while filling the login data only reads it. The bonus of GetExtra
 * depends on the pids that GetFree and RecordPurchase stored earlier in the same window.
 */
#include "server/rules/SaleRules.h"

#include <algorithm>

#include "engine/io/IsoDate.h"

namespace nestwell::server {

namespace {

using nlohmann::json;

// Anything but an integer that fits int32_t gives the fallback, so 2.5 or 3000000000 reads as if
// the field were absent and is not cut to fit.
int32_t IntOr(const json& object, const char* name, int32_t fallback = 0) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_number_integer())
        return fallback;
    const int64_t value = object[name].get<int64_t>();
    return value < INT32_MIN || value > INT32_MAX ? fallback : static_cast<int32_t>(value);
}

std::string TextOr(const json& object, const char* name) {
    return object.is_object() && object.contains(name) && object[name].is_string()
               ? object[name].get<std::string>()
               : std::string();
}

// Answers a reference into `parent`, or to one shared empty object that lives until the program
// ends, so lookups can be chained without a null check. The parent must outlive the result.
const json& Member(const json& parent, const char* name) {
    static const json empty = json::object();
    return parent.is_object() && parent.contains(name) && parent[name].is_object() ? parent[name] : empty;
}

// A package row as the device reads a box (`ExposeList`): the store's product name without its
// prefix, the jewels, eight bundle pairs and the discount tag as text.
json BoxRow(const json& row, const std::string& name) {
    json box = {{"pid", IntOr(row, "pid")},
                {"package_type", IntOr(row, "package_type")},
                {"name", name},
                {"cash", std::max(0, IntOr(row, "cash"))},
                {"unlock_level", IntOr(row, "unlock_level")}};
    // Each of the eight pairs is written even when the row lacks it, as id 0 and count 0, so a box
    // has the same keys whatever its row holds. A negative count becomes 0.
    for (int b = 1; b <= 8; ++b) {
        const std::string prefix = "bundle_" + std::to_string(b);
        box[prefix + "_id"] = IntOr(row, (prefix + "_id").c_str());
        box[prefix + "_cnt"] = std::max(0, IntOr(row, (prefix + "_cnt").c_str()));
    }
    // The two branches make this a temporary copy, which the const reference keeps alive to the
    // end of the function.
    const json& tag = row.is_object() && row.contains("discountrate_tag") ? row["discountrate_tag"] : json();
    // A tag of 30 becomes "30" and text passes as it is; other kinds, such as null or a fraction,
    // become empty text.
    box["discountrate_tag"] = tag.is_string()           ? tag.get<std::string>()
                              : tag.is_number_integer() ? tag.dump()
                                                        : "";
    return box;
}

// Searching backwards from position 0 can match only at the very start, so with "vd_" the id
// "vd_box" gives "box" and "box_vd_" stays whole.
std::string WithoutPrefix(const std::string& productId, const std::string& prefix) {
    return productId.rfind(prefix, 0) == 0 ? productId.substr(prefix.size()) : productId;
}

}  // namespace

// The free box's pid and the paid boxes must be read before the checks that compare them. Problems
// are collected instead of thrown, so one bad sale leaves the others working.
SaleRules::SaleRules(const ServerContent& content) : _content(content) {
    const json& sales = content.Sales();
    const json& sale = Member(sales, "sale");
    _saleWindows = ReadWindows(sale, "sale");
    _saleUnlockLevel = IntOr(sale, "unlock_level");
    _salePlayCount = IntOr(sale, "expose_playcount");
    _saleGroup = TextOr(sale, "expose_group");
    // Without a configured pid the free box takes 100, and the check below then refuses a paid box
    // with pid 100.
    _freePid = IntOr(Member(sale, "free_box"), "pid", 100);
    _freeCoins = std::max(0, IntOr(Member(sale, "free_box"), "coins"));
    _bonusId = IntOr(Member(sale, "bonus"), "reward_id");
    _bonusCount = std::max(0, IntOr(Member(sale, "bonus"), "reward_cnt"));
    _images = Member(sale, "images");
    if (sale.contains("paid_boxes") && sale["paid_boxes"].is_array())
        for (const auto& id : sale["paid_boxes"]) {
            // Only ids that PackageRow finds are kept. Later calls dereference PackageRow(id) for
            // these ids without testing it, so this filter has to stay.
            if (id.is_string() && PackageRow(id.get<std::string>()))
                _paidBoxes.push_back(id.get<std::string>());
            else
                _problems.push_back("server/sales.json: sale.paid_boxes names " + id.dump() +
                                    ", which is no sale package of store_offers.json");
        }
    if (!_saleWindows.empty() && _paidBoxes.size() != 2) {
        _problems.push_back(
            "server/sales.json: sale.paid_boxes must name two sale packages; the sale is off");
        _saleWindows.clear();
    }
    // Taken boxes are remembered by pid alone. If the free box shared its pid with a paid one,
    // taking either would mark both as taken and open the bonus too early.
    if (!_saleWindows.empty() &&
        std::any_of(_paidBoxes.begin(), _paidBoxes.end(),
                    [&](const std::string& id) { return IntOr(*PackageRow(id), "pid") == _freePid; })) {
        _problems.push_back("server/sales.json: the free box's pid is also a paid box's; the sale is off");
        _saleWindows.clear();
    }

    _offerWindows = ReadWindows(Member(sales, "special_offer"), "special_offer");
    const json& blackFriday = Member(sales, "black_friday");
    _blackFridayWindows = ReadWindows(blackFriday, "black_friday");
    _blackFridayLevel = IntOr(blackFriday, "start_level");
    _blackFridayProduct = TextOr(blackFriday, "product");
    // Only the windows are dropped here. The start level stays and is still sent as option 10,
    // while option 9 stays 0.
    if (!_blackFridayWindows.empty() && !PackageRow(_blackFridayProduct)) {
        _problems.push_back(
            "server/sales.json: black_friday.product is no sale package; Black Friday is off");
        _blackFridayWindows.clear();
    }
}

// A missing `windows` field means the sale is not scheduled and is no problem, while one of the
// wrong type is reported. Bad rows are dropped one at a time, so a typo does not cost the other
// windows.
std::vector<SaleWindow> SaleRules::ReadWindows(const json& parent, const std::string& where) {
    std::vector<SaleWindow> windows;
    if (!parent.is_object() || !parent.contains("windows"))
        return windows;
    if (!parent["windows"].is_array()) {
        _problems.push_back("server/sales.json: " + where + ".windows is not a list");
        return windows;
    }
    for (const auto& row : parent["windows"]) {
        const auto start = engine::ParseIsoDateUtc(TextOr(row, "start"));
        const auto end = engine::ParseIsoDateUtc(TextOr(row, "end"));
        // The id is required because a player's state is tied to it. An end equal to the start is
        // refused too, as such a window would hold no moment.
        if (!start || !end || *end <= *start || TextOr(row, "id").empty()) {
            _problems.push_back(
                "server/sales.json: " + where +
                ".windows: a row without an id and ISO 8601 start before its end is left out");
            continue;
        }
        windows.push_back({TextOr(row, "id"), *start, *end});
    }
    return windows;
}

// Where windows overlap, the first in list order wins. A window from 100 to 200 holds 100 and 199
// but not 200, so two windows back to back never share a moment.
std::optional<SaleWindow> SaleRules::OpenWindow(const std::vector<SaleWindow>& windows, int64_t now) {
    for (const SaleWindow& w : windows)
        if (now >= w.start && now < w.end)
            return w;
    return std::nullopt;
}

// The content's rows carry names without the store prefix, so it is put back to compare: the row
// "box" answers to "vd_box". The caller gets a copy of the row.
std::optional<json> SaleRules::PackageRow(const std::string& productId) const {
    const json& offers = _content.StoreOffers();
    if (!offers.contains("sale_packages") || !offers["sale_packages"].is_array())
        return std::nullopt;
    for (const auto& row : offers["sale_packages"])
        if (row.is_object() && "vd_" + TextOr(row, "name") == productId)
            return row;
    return std::nullopt;
}

// Leaves the player untouched, so a caller that changes the returned state must store it. State is
// matched by window id: reusing an old id for a new window would bring back the boxes and bonus of
// players whose state still names it.
json SaleRules::SaleState(PlayerRecord& player, const SaleWindow& window) const {
    json state = player.state.contains("sale") && player.state["sale"].is_object() ? player.state["sale"]
                                                                                   : json::object();
    if (TextOr(state, "window") != window.id)
        state = {{"window", window.id}, {"taken", json::array()}, {"bonus", false}};
    // Repairs a stored state without a usable list, since Taken and the callers that append rely
    // on an array.
    if (!state.contains("taken") || !state["taken"].is_array())
        state["taken"] = json::array();
    return state;
}

namespace {
bool Taken(const json& state, int32_t pid) {
    for (const auto& p : state["taken"])
        if (p.is_number_integer() && p.get<int64_t>() == pid)
            return true;
    return false;
}

// A player without `myInfo` counts as level 0 and passes only an unlock level of 0 or less.
int32_t PlayerLevel(const PlayerRecord& player) {
    return player.user.contains("myInfo") ? IntOr(player.user["myInfo"], "current_game_level") : 0;
}
}  // namespace

// Each record is written on every call, as an empty object or 0 when there is nothing to show, so
// an ended sale does not linger on the player's record.
void SaleRules::FillLoginData(PlayerRecord& player, int64_t now) const {
    json sale = json::object();
    if (auto window = OpenWindow(_saleWindows, now)) {
        json state = SaleState(player, *window);
        json boxes = json::array();
        // Building from an empty row gives the free box the same keys as a paid one. Reward 1000
        // with `_freeCoins` is the pair GetFree grants, so what is shown and what is given must
        // change together.
        json free = BoxRow(json::object(), "");
        free["pid"] = _freePid;
        free["bundle_1_id"] = 1000;
        free["bundle_1_cnt"] = _freeCoins;
        boxes.push_back(free);
        for (const std::string& id : _paidBoxes)
            boxes.push_back(BoxRow(*PackageRow(id), WithoutPrefix(id, "vd_")));
        json taken = json::array();
        for (const auto& pid : state["taken"]) taken.push_back({{"pay_id", pid}});
        sale = {{"remain_time", static_cast<int32_t>(std::min<int64_t>(window->end - now, INT32_MAX))},
                {"expose_list", boxes},
                {"expose_group", _saleGroup},
                {"purchase_list", taken},
                {"expose_playcount", _salePlayCount},
                {"unlock_level", _saleUnlockLevel}};
        for (const char* image : {"title_url", "bg_url", "icon_url", "illust_url", "tag_url"})
            sale[image] = TextOr(_images, image);
    }
    player.user["ev_saleInfo"] = sale;

    const json& offers = _content.StoreOffers();
    player.user["ev_starterPackInfo"] = offers.contains("starter_pack") && offers["starter_pack"].is_object()
                                            ? BoxRow(offers["starter_pack"], "package_starter")
                                            : json::object();
    // Filled between windows too; whether Black Friday is on reaches the device through option 9,
    // set in GameInfoAt.
    auto blackFriday = PackageRow(_blackFridayProduct);
    player.user["ev_blackFridayInfo"] =
        blackFriday ? BoxRow(*blackFriday, WithoutPrefix(_blackFridayProduct, "vd_")) : json::object();

    int32_t offerSeconds = 0;
    if (auto window = OpenWindow(_offerWindows, now)) {
        const json& bought = player.state.contains("special_offer") ? player.state["special_offer"] : json();
        // A purchase recorded in an earlier window names another id, so the offer shows again in
        // the next window. The minimum is taken in 64 bits, so a far-off end is capped before the
        // cast.
        if (TextOr(bought, "window") != window->id)
            offerSeconds = static_cast<int32_t>(std::min<int64_t>(window->end - now, INT32_MAX));
    }
    if (player.user.contains("myInfo") && player.user["myInfo"].is_object())
        player.user["myInfo"]["spoRemainTime"] = offerSeconds;
}

// Changes a copy, so the shared content keeps its own options and each login gets those of its own
// moment.
json SaleRules::GameInfoAt(const json& gameInfo, int64_t now) const {
    json info = gameInfo;
    if (!info.is_object())
        return info;
    const bool on = OpenWindow(_blackFridayWindows, now).has_value();
    // The [] operator adds a null entry when the list is missing, and the check below turns it
    // into an array. `options` refers into `info`, so rows changed through it are part of the
    // answer.
    json& options = info["optionList"];
    if (!options.is_array())
        options = json::array();
    auto set = [&](int32_t oid, int32_t value) {
        // A row without an oid reads as -1 and matches neither 9 nor 10. The first row with the
        // oid is overwritten, and a new one is added only when none has it.
        for (auto& row : options)
            if (row.is_object() && IntOr(row, "oid", -1) == oid) {
                row["option_value"] = std::to_string(value);
                return;
            }
        options.push_back({{"oid", oid}, {"option_value", std::to_string(value)}});
    };
    set(9, on ? 1 : 0);
    set(10, _blackFridayLevel);
    return info;
}

bool SaleRules::GetFree(PlayerRecord& player, int64_t now, const Grant& grant) const {
    auto window = OpenWindow(_saleWindows, now);
    if (!window || PlayerLevel(player) < _saleUnlockLevel)
        return false;
    json state = SaleState(player, *window);
    if (Taken(state, _freePid))
        return false;
    state["taken"].push_back(_freePid);
    // The grant runs before the state is stored, so one that throws leaves the box untaken.
    // Anything it wrote under "sale" itself would be replaced by the copy below.
    grant(1000, _freeCoins);
    player.state["sale"] = state;
    return true;
}

std::optional<std::pair<int32_t, int32_t>> SaleRules::GetExtra(PlayerRecord& player, int64_t now,
                                                               const Grant& grant) const {
    auto window = OpenWindow(_saleWindows, now);
    if (!window)
        return std::nullopt;
    json state = SaleState(player, *window);
    // SaleState starts a fresh state for a new window, so boxes taken in an earlier one do not
    // count towards this bonus.
    if (state.value("bonus", false) || !Taken(state, _freePid))
        return std::nullopt;
    for (const std::string& id : _paidBoxes)
        if (!Taken(state, IntOr(*PackageRow(id), "pid")))
            return std::nullopt;
    state["bonus"] = true;
    grant(_bonusId, _bonusCount);
    player.state["sale"] = state;
    return std::make_pair(_bonusId, _bonusCount);
}

// A purchase counts for the window open at `now`. Outside any window it leaves no mark, and a
// product that is neither the special offer nor a paid box changes nothing here.
void SaleRules::RecordPurchase(PlayerRecord& player, const std::string& productId, const std::string& kind,
                               int64_t now) const {
    if (kind == "spo") {
        if (auto window = OpenWindow(_offerWindows, now))
            player.state["special_offer"] = {{"window", window->id}};
        return;
    }
    auto window = OpenWindow(_saleWindows, now);
    if (!window || std::find(_paidBoxes.begin(), _paidBoxes.end(), productId) == _paidBoxes.end())
        return;
    json state = SaleState(player, *window);
    const int32_t pid = IntOr(*PackageRow(productId), "pid");
    // Buying the same box again keeps a single entry, so the login's purchase list has no repeats
    // from here.
    if (!Taken(state, pid))
        state["taken"].push_back(pid);
    player.state["sale"] = state;
}

}  // namespace nestwell::server

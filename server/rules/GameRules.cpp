/*
 * Applies a client request to a player's record and builds the JSON reply. Apply picks a handler
 * by path; the handler reads its fields, checks them against the content tables and the record,
 * and either changes the record and answers Ok or answers Refuse with an error code. What lasts
 * between requests is in the PlayerRecord: `user` holds the profile and balances, `career` and
 * `special` the episode progress, and `state` bookkeeping such as the try count, the last win and
 * the rent's due time. Some requests build on earlier ones: extra coins need a recorded win, and
 * doubled rent needs a collection.
 */
#include "server/rules/GameRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "framework/codes/Codes.h"
#include "server/request/ProtocolError.h"
#include "server/rules/PartyTimeRules.h"
#include "server/rules/PiggyRules.h"
#include "server/rules/SpinRules.h"

namespace nestwell::server {

namespace {

using nlohmann::json;
using VexaFramework::EpisodeCode;
using VexaFramework::ItemCode;

// The pay types a slot's price can name, compared with SlotPrice's payType in SelectSlot.
constexpr int32_t kCoin = 0;
constexpr int32_t kJewel = 1;
constexpr int32_t kMaxBalance = std::numeric_limits<int32_t>::max();

// A refusal is still an ordinary reply record with result false. A ProtocolError is thrown instead
// for a malformed field or an unknown path.
json Reply(bool result, NetErrorCode error, json data) {
    return {{"result", result}, {"error", static_cast<int>(error)}, {"data", std::move(data)}};
}
json Ok(json data = json::object()) {
    return Reply(true, NetErrorCode::Ok, std::move(data));
}
json Refuse(NetErrorCode error, json data = json::object()) {
    return Reply(false, error, std::move(data));
}

// A forgiving read for stored records and content: a non-object, a missing member or a non-number
// gives the fallback. Callers pass -1 where a missing member must not be mistaken for a real 0.
// Request fields go through RequestFields, which is strict.
int32_t IntOf(const json& object, const char* name, int32_t fallback = 0) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(name);
    if (it == object.end() || !it->is_number())
        return fallback;
    return it->get<int32_t>();
}

// Returns a reference into player.user and creates the object when it is missing, so even a read
// of a balance may add an empty "myInfo". Replacing player.user makes the reference invalid.
json& MyInfo(PlayerRecord& player) {
    json& info = player.user["myInfo"];
    if (!info.is_object())
        info = json::object();
    return info;
}

int32_t Balance(PlayerRecord& player, const char* name) {
    return IntOf(MyInfo(player), name);
}
// Adds to a balance without ever passing the 32-bit range the client reads it in.
void AddBalance(PlayerRecord& player, const char* name, int64_t amount) {
    // The sum is made in 64 bits and then clamped: 2147483000 + 1000 becomes 2147483647 instead of
    // wrapping to a negative. A result below 0 becomes 0, so a caller that charges a price has to
    // compare the balance first.
    int64_t value = static_cast<int64_t>(Balance(player, name)) + amount;
    MyInfo(player)[name] = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxBalance));
}

json& ItemList(PlayerRecord& player) {
    json& list = MyInfo(player)["myItemList"];
    if (!list.is_array())
        list = json::array();
    return list;
}
// An item without an entry counts as 0, and asking does not create one.
int32_t ItemCount(PlayerRecord& player, int32_t iid) {
    for (const auto& item : ItemList(player))
        if (IntOf(item, "iid", -1) == iid)
            return IntOf(item, "item_cnt");
    return 0;
}
// Sets an item's count (never below 0), making its entry when the player has none.
void SetItemCount(PlayerRecord& player, int32_t iid, int64_t count) {
    int32_t value = static_cast<int32_t>(std::clamp<int64_t>(count, 0, kMaxBalance));
    for (auto& item : ItemList(player))
        if (IntOf(item, "iid", -1) == iid) {
            item["item_cnt"] = value;
            return;
        }
    ItemList(player).push_back({{"iid", iid}, {"item_cnt", value}, {"expire_remain_time", 0}});
}
// Both ends are included, and the position in the array tells the item: ItemCounts(player, 2, 5)
// gives four counts, the first for item 2.
json ItemCounts(PlayerRecord& player, int32_t first, int32_t last) {
    json counts = json::array();
    for (int32_t iid = first; iid <= last; ++iid) counts.push_back(ItemCount(player, iid));
    return counts;
}

json& EpisodeList(json& container) {
    json& list = container["episodeProgressInfo"];
    if (!list.is_array())
        list = json::array();
    return list;
}
// The pointer leads into the stored list, so writes through it change the player's record. It
// holds only as long as nothing is added to or removed from that list.
json* FindEpisode(json& container, int32_t code) {
    for (auto& record : EpisodeList(container))
        if (IntOf(record, "episodeCode", -1) == code)
            return &record;
    return nullptr;
}
bool IsCareerCode(int32_t code) {
    return EpisodeCode(code).IsCareer();
}
bool IsSpecialCode(int32_t code) {
    return EpisodeCode(code).IsSpecial();
}
// Anything but an array gives an empty vector, and elements that are not integers are left out.
std::vector<int32_t> IntVector(const json& value) {
    std::vector<int32_t> out;
    if (value.is_array())
        for (const auto& element : value)
            if (element.is_number_integer())
                out.push_back(element.get<int32_t>());
    return out;
}

json Balances(PlayerRecord& player) {
    return {{"remain_coin", Balance(player, "coin")}, {"remain_cash", Balance(player, "cash")}};
}

// The environment wins over the content setting, but only when its whole text is a number: "30"
// gives 30, while "30x" or an empty text falls back to the setting.
int64_t NewPlayerLevel(const ServerContent& content) {
    if (const char* text = std::getenv("NESTWELL_SERVER_NEW_PLAYER_LEVEL")) {
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        if (end != text && *end == '\0')
            return value;
    }
    return content.Setting("new_player_level", 1);
}

// Rounds half to even, as the client rounds the extra coins it computes offline.
int32_t RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, half to even unless the program changes it: 2.5
    // gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

// Builds the record from the content's templates and then writes the player's own values over
// them. The template must be assigned to `user` before MyInfo is used, since the assignment
// replaces the whole object.
PlayerRecord GameRules::NewPlayer(const std::string& tvUid, const std::string& deviceId,
                                  const std::string& sessionToken, int64_t now) const {
    PlayerRecord player;
    player.tvUid = tvUid;
    player.deviceId = deviceId;
    player.sessionToken = sessionToken;
    player.user = _content.NewUser();
    player.user["is_new"] = true;
    player.user["regDate"] = now;
    MyInfo(player)["tv_uid"] = tvUid;
    // A tester's new players may start further on (server.json `new_player_level`, or the
    // environment's NESTWELL_SERVER_NEW_PLAYER_LEVEL), to reach the features that open later.
    if (const int64_t start = NewPlayerLevel(_content); start > 1)
        MyInfo(player)["current_game_level"] = static_cast<int32_t>(std::min<int64_t>(start, MaxLevel() + 1));
    // Levels count from 1; a template that names no level reads as 0 here.
    if (IntOf(MyInfo(player), "current_game_level") < 1)
        MyInfo(player)["current_game_level"] = 1;
    // A tester's setting: new players start at this level (to reach the season pass at 30, say).
    if (const char* start = std::getenv("NESTWELL_SERVER_NEW_PLAYER_LEVEL"); start && *start) {
        const int level = std::atoi(start);
        if (level >= 1)
            MyInfo(player)["current_game_level"] = std::min(level, MaxLevel());
    }
    player.career = _content.CareerDefaults();
    player.career["episodeType"] = 0;
    player.special = _content.SpecialDefaults();
    // The template gives a waiting time, but the state keeps the moment it ends, so the countdown
    // can be worked out at any later request: a wait of 3600 at 1000000 is stored as 1003600.
    int32_t rentWait = std::max(0, IntOf(player.user, "rent_income_remain_time"));
    player.state = {{"rent_due", now + rentWait}, {"owned_items", json::array()}};
    return player;
}

// The rent countdown is a stored member of `user` that goes stale as time passes, so it is worked
// out again before `user` is copied into the reply.
json GameRules::LoginData(PlayerRecord& player, int64_t now) const {
    RefreshRent(player, now);
    _sales.FillLoginData(player, now);
    return player.user;
}

// A positive limit from the content wins over the level table; otherwise it is the highest level
// number in the table, or 0 when there are no levels.
int32_t GameRules::MaxLevel() const {
    int32_t option = _content.MaxLevel();
    if (option > 0)
        return option;
    return _content.Levels().empty() ? 0 : _content.Levels().rbegin()->first;
}

// This set and the chain of comparisons in Apply are separate lists: a path added to one is not
// thereby added to the other. The set is built once, on the first call.
bool GameRules::Answers(const std::string& path) {
    static const std::set<std::string> paths = {"/game/get_game_data",
                                                "/game/get_new_game_data",
                                                "/game/start",
                                                "/game/end",
                                                "/game/end_extra_coins",
                                                "/item/buy",
                                                "/item/use",
                                                "/cash/use",
                                                "/logs/set_tutorial_ingame",
                                                "/logs/set_tutorial",
                                                "/episode/info",
                                                "/episode_special/info",
                                                "/episode/move",
                                                "/episode_special/move",
                                                "/episode/save",
                                                "/episode_special/save",
                                                "/episode/clear",
                                                "/episode_special/clear",
                                                "/logs/set_prologue",
                                                "/episode/star_collect",
                                                "/episode/rent_collect",
                                                "/episode/reduce_time",
                                                "/shop/buy/cash",
                                                "/ad/view",
                                                "/ad/get_reward_new",
                                                "/ad/get_reward_tabjoy",
                                                "/ad/get_reward",
                                                "/ev_league/info",
                                                "/ev_league/rank",
                                                "/ev_league/reward",
                                                "/ev_season/info",
                                                "/ev_season/reward",
                                                "/ev_sale/get_free",
                                                "/ev_sale/get_extra_reward",
                                                "/ev_daily_spin/info",
                                                "/ev_daily_spin/set",
                                                "/user/set_profile",
                                                "/ev_piggy_bank/info",
                                                "/ev_one_clear/info",
                                                "/user/get_coins"};
    return paths.count(path) > 0;
}

// The move, save and clear paths come in pairs that share a handler, with a flag that selects the
// special episodes. Where a field is read and its value dropped, the read still has an effect: a
// wrong type or an integer outside 32 bits throws before anything is changed.
json GameRules::Apply(const std::string& path, int32_t messageType, const RequestFields& request,
                      PlayerRecord& player, int64_t now) const {
    if (path == "/game/get_game_data")
        return LevelLoad(request, player);
    if (path == "/game/get_new_game_data")
        return LoadNewLevels(request);
    if (path == "/game/start")
        return LevelStart(request, player, now);
    if (path == "/game/end")
        return LevelEnd(request, player, now);
    if (path == "/game/end_extra_coins")
        return LevelEndExtraCoins(request, player);
    if (path == "/item/buy")
        return ItemBuy(request, player);
    if (path == "/item/use")
        return ItemUse(request, player);
    if (path == "/cash/use")
        return UseJewel(request, player);
    if (path == "/logs/set_tutorial_ingame")
        return TutorialFinish(request, player, "tutorialIngameProgressList");
    if (path == "/logs/set_tutorial")
        return TutorialFinish(request, player, "tutorialProgressList");
    if (path == "/episode/info")
        return EpisodeInfo(player, now);
    if (path == "/episode_special/info")
        return Ok(player.special);
    if (path == "/episode/move" || path == "/episode_special/move")
        return SwitchEpisode(request, player, path == "/episode_special/move");
    if (path == "/episode/save" || path == "/episode_special/save")
        return SelectSlot(request, player, path == "/episode_special/save");
    if (path == "/episode/clear" || path == "/episode_special/clear")
        return EpisodeClear(request, player, path == "/episode_special/clear");
    if (path == "/logs/set_prologue")
        return Prologue(request, player);
    if (path == "/episode/star_collect")
        return StarCollect(request, player);
    if (path == "/episode/rent_collect")
        return RentCollect(request, player, now);
    if (path == "/episode/reduce_time")
        return UnlockEpisode(request, player);
    if (path == "/shop/buy/cash")  // confirmed by the protocol, which owns the store's orders
        return Refuse(NetErrorCode::IndexError, {{"isSuccess", false}});
    if (path == "/ad/view") {
        request.Int("aid");
        // The battery for a watched advertisement shares the path of the view log (the protocol
        // has checked the view).
        if (messageType == 518)
            return SpinRules(_content).BatteryForVideo(request, player, now);
        request.Int("aid");
        return Ok();
    }
    if (path == "/ad/get_reward_new")
        return AdRewardNew(request, player);
    if (path == "/ad/get_reward_tabjoy")  // paid by the protocol from the provider's signed callbacks
        return Refuse(NetErrorCode::IndexError);
    if (path == "/ad/get_reward") {
        // No flow offers an in-level item for an advertisement: nothing is granted.
        int32_t rewardId = request.Int("reward_id");
        request.Int("reward_num");
        return Refuse(NetErrorCode::IndexError, {{"remain_item", ItemCount(player, rewardId)}});
    }
    if (path == "/user/set_profile")
        return UserProfile(request, player);
    if (path == "/user/get_coins") {
        // Coins the client names itself are never granted.
        request.Int("coins");
        return Refuse(NetErrorCode::IndexError, json::object());
    }
    if (path == "/ev_season/info")
        return SeasonInfo(player, now);
    if (path == "/ev_season/reward") {
        const int32_t step = request.Int("step");
        const bool isVip = request.Flag("isVip");
        request.Int("table_version");
        // Season rewards are paid through GrantReward, so they fall under the same reward ids and
        // the same balance limits as the rewards of a purchase.
        return _season.Reward(player, step, isVip, now, [this](PlayerRecord& p, int32_t id, int32_t count) {
            GrantReward(p, id, count);
        });
    }
    if (path == "/ev_sale/get_free")
        return SaleFree(player, now);
    if (path == "/ev_sale/get_extra_reward")
        return SaleExtra(player, now);
    if (path == "/ev_daily_spin/info")
        return SpinRules(_content).Info(now);
    if (path == "/ev_daily_spin/set")
        return SpinRules(_content).Spin(player, now);
    if (path == "/ev_piggy_bank/info")
        return PiggyRules(_content).Info(player);
    if (path == "/ev_one_clear/info")
        return PartyTimeRules(_content).Info(player, now);
    throw ProtocolError(404, NetErrorCode::FatalError, "unknown path");
}

json GameRules::LevelLoad(const RequestFields& request, PlayerRecord& player) const {
    int32_t gid = request.Int("gid");
    if (const json* level = _content.Level(gid))
        return Ok(*level);
    // An unknown level: the record of the player's current level, so the client's cache stays sound.
    int32_t current = std::min(IntOf(MyInfo(player), "current_game_level", 1), MaxLevel());
    // The number was brought down to MaxLevel() because a player who has won the last level stands
    // one past it: with 200 levels, 201 looks up level 200. If that has no record either, the
    // reply carries an empty object.
    const json* fallback = _content.Level(current);
    return Refuse(NetErrorCode::IndexError, fallback ? *fallback : json::object());
}

json GameRules::LoadNewLevels(const RequestFields& request) const {
    // Levels start at 1, so a lower start is raised. When `to` lies below `from`, the loop stops
    // at once and the reply holds an empty list.
    int32_t from = std::max(1, request.Int("from_level"));
    int32_t to = request.Int("to_level");
    request.Int("game_level_version");
    json levels = json::array();
    // At most 1000 records per reply, whatever range is asked for.
    for (auto it = _content.Levels().lower_bound(from);
         it != _content.Levels().end() && it->first <= to && static_cast<int32_t>(levels.size()) < 1000; ++it)
        levels.push_back(it->second);
    json reply = Ok(levels);
    // The version sits beside "data" at the top of the reply, not inside it.
    reply["game_level_version"] = _content.GameLevelVersion();
    return reply;
}

// Starts a level at or below the player's current one, takes the chosen special balls (items 6 to
// 8) and counts the try. A refusal leaves both the items and the try count as they were.
json GameRules::LevelStart(const RequestFields& request, PlayerRecord& player, int64_t now) const {
    int32_t gid = request.Int("gid");
    const int32_t used[3] = {request.Int("special_ball_1"), request.Int("special_ball_2"),
                             request.Int("special_ball_3")};
    request.Int("special_ball_move3");
    // Evaluated when it is called, so a refusal reports the counts as they stand and the final
    // reply reports them after the balls are taken and the try is counted.
    auto data = [&] {
        return json{{"remainItems", ItemCounts(player, 6, 8)},
                    {"game_try_count", IntOf(player.state, "try_count")},
                    {"addLeaguePoint", 0},
                    {"addSeasonPoint", _season.PointsForWin(gid, IntOf(player.state, "try_count"), now)}};
    };
    int32_t current = IntOf(MyInfo(player), "current_game_level", 1);
    if (gid < 1 || gid > current || !_content.Level(gid))
        return Refuse(NetErrorCode::IndexError, data());
    // All three are checked before any is taken. With balls 1 and 3 chosen but none of item 8
    // left, the request is refused and item 6 keeps its count; a single loop would already have
    // taken it.
    for (int i = 0; i < 3; ++i)
        if (used[i] != 0 && ItemCount(player, 6 + i) < 1)
            return Refuse(NetErrorCode::NotEnoughCoin, data());
    for (int i = 0; i < 3; ++i)
        if (used[i] != 0)
            SetItemCount(player, 6 + i, ItemCount(player, 6 + i) - 1);
    // Counts consecutive starts of the same level: starting 12, 12, 13, 12 gives tries 1, 2, 1, 1.
    // LevelEnd reads the same two members for the season's points.
    if (IntOf(player.state, "last_start_gid") == gid)
        player.state["try_count"] = IntOf(player.state, "try_count") + 1;
    else
        player.state["try_count"] = 1;
    player.state["last_start_gid"] = gid;
    return Ok(data());
}

// Settles a finished level. A loss pays nothing and reaches only the party-time rules. A win pays
// only for the player's current level, so the same win sent again is refused once the first has
// moved the level on.
json GameRules::LevelEnd(const RequestFields& request, PlayerRecord& player, int64_t now) const {
    int32_t gid = request.Int("gid");
    request.Int("table_version");
    bool won = request.Flag("game_result");
    request.IntList("remain_items");
    int32_t claimed = request.Int("earn_coins");
    request.Int("remain_moves");
    request.Flag("view_ad");
    request.Flag("use_cash");
    // These values have no influence on the result; they are read so that a wrong type is refused.
    for (const char* name :
         {"ingameItem1", "ingameItem2", "ingameItem3", "ingameItem4", "addMove3", "addMove5"})
        request.Int(name);
    if (request.Has("bigQuery") && !request.Object()["bigQuery"].is_array() &&
        !request.Object()["bigQuery"].is_null())
        throw ProtocolError::BadRequest("the member bigQuery is not a list");

    const PartyTimeRules partyTime(_content);
    // The lambda below captures this by reference, so each path fills it before calling data();
    // called earlier, the reply would carry null.
    json oneClearResult;
    auto data = [&](int32_t coins) {
        return json{{"user_earn_coins", coins},
                    {"game_result", won},
                    {"remainItems", ItemCounts(player, 2, 5)},
                    {"oneClearResult", oneClearResult}};
    };
    if (!won) {
        oneClearResult = partyTime.LevelEnd(player, false, false, now);
        return Ok(data(0));
    }
    const json* level = _content.Level(gid);
    int32_t current = IntOf(MyInfo(player), "current_game_level", 1);
    if (!level || gid != current) {
        oneClearResult = partyTime.LevelEnd(player, true, false, now);
        return Refuse(NetErrorCode::IndexError, data(0));
    }
    // The most a level can pay: its basic coins plus the bonus, which is capped at half of them,
    // times the party-time factor of the streak step this clear was played at.
    int32_t basic = _content.BasicClearCoin(IntOf(*level, "difficulty"));
    // The step is read before partyTime.LevelEnd is told of this win, so the factor belongs to the
    // step the level was played at and not to the one that follows.
    const float factor = PartyTimeRules::Factor(partyTime.Step(player, now));
    // With a basic of 25 and a factor of 2, the bonus is 25 >> 1 = 12 and the cap is 2 * 37 = 74.
    // A claim of 90 is then paid as 74, a claim of 50 as 50, and a negative claim as 0. The cast
    // drops any fraction.
    const auto cap = static_cast<int32_t>(factor * static_cast<float>(basic + (basic >> 1)));
    int32_t granted = std::clamp(claimed, 0, cap);
    AddBalance(player, "coin", granted);
    oneClearResult = partyTime.LevelEnd(player, true, true, now);
    PiggyRules(_content).LevelWon(player);
    // The level may go one past the last, which stands for having won them all, but no further.
    if (current < MaxLevel() + 1)
        MyInfo(player)["current_game_level"] = current + 1;
    // Opens one extra payment for this win in LevelEndExtraCoins. A later paid win overwrites it,
    // so extra coins not taken by then are gone.
    player.state["last_win"] = {{"gid", gid}, {"coins", granted}, {"extra_taken", false}};
    json reply = data(granted);
    // The season's points of the win, at the try count of the level's last start.
    const int32_t tries = IntOf(player.state, "last_start_gid") == gid ? IntOf(player.state, "try_count") : 1;
    // A win whose level was not the last one started counts as a first try. The member is left out
    // when the season rules return nothing.
    if (std::optional<json> season = _season.LevelWon(player, gid, tries, now))
        reply["seasonResult"] = *season;
    return Ok(reply);
}

// Pays extra coins on top of the last recorded win, once per win, either for an advertisement or
// for jewels already paid through UseJewel.
json GameRules::LevelEndExtraCoins(const RequestFields& request, PlayerRecord& player) const {
    int32_t gid = request.Int("gid");
    int32_t claimed = std::max(0, request.Int("earn_coins"));
    bool viewAd = request.Flag("view_ad");
    bool useCash = request.Flag("use_cash");
    // The conditional makes a new value, so `last` is a copy kept alive by the reference. That is
    // why the mark further down is written through player.state.
    const json& last = player.state.contains("last_win") ? player.state["last_win"] : json::object();
    bool open = last.is_object() && IntOf(last, "gid", -1) == gid && last.contains("extra_taken") &&
                last["extra_taken"].is_boolean() && !last["extra_taken"].get<bool>();
    int32_t base = IntOf(last, "coins");
    int32_t extra = 0;
    // The advertisement is looked at first and goes before the jewels when both flags are set.
    // With 37 coins won and a factor of 1.5, the extra is 0.5 * 37 = 18.5, rounded to 18, and a
    // claim of 20 pays 18. The jewel way pays at most the won coins again and needs the mark left
    // by UseJewel.
    if (open && viewAd)
        extra = std::min(claimed, RoundHalfEven((_content.AdClearCoin() - 1.0) * base));
    else if (open && useCash && player.state.value("x2coin_paid", false))
        extra = std::min(claimed, base);
    else
        return Refuse(NetErrorCode::IndexError, {{"user_earn_coins", 0}});
    // The payment is used up only when the jewel way was taken; after an advertisement it stays
    // for a later win.
    if (useCash && !viewAd)
        player.state["x2coin_paid"] = false;
    player.state["last_win"]["extra_taken"] = true;
    AddBalance(player, "coin", extra);
    return Ok({{"user_earn_coins", extra}});
}

// Buys a bundle of one item for jewels. The count and price come from the content's row, and the
// request names only the item and which of three bundles.
json GameRules::ItemBuy(const RequestFields& request, PlayerRecord& player) const {
    int32_t iid = request.Int("iid");
    int32_t bundle = request.Int("bundle_id");
    auto data = [&] {
        return json{{"remain_cash", Balance(player, "cash")}, {"remain_item", ItemCount(player, iid)}};
    };
    const json* row = _content.ShopItem(iid);
    if (!row || bundle < 1 || bundle > 3)
        return Refuse(NetErrorCode::IndexError, data());
    std::string prefix = "bundle_" + std::to_string(bundle);
    // The columns are named by bundle, such as "bundle_2_cnt" and "bundle_2_price". A missing one
    // reads as -1 and is refused below, while a price of 0 is accepted.
    int32_t count = IntOf(*row, (prefix + "_cnt").c_str(), -1);
    int32_t price = IntOf(*row, (prefix + "_price").c_str(), -1);
    if (count <= 0 || price < 0)
        return Refuse(NetErrorCode::IndexError, data());
    if (Balance(player, "cash") < price)
        return Refuse(NetErrorCode::NotEnoughCoin, data());
    AddBalance(player, "cash", -price);
    // Widened to 64 bits so that the sum cannot overflow before SetItemCount clamps it.
    SetItemCount(player, iid, static_cast<int64_t>(ItemCount(player, iid)) + count);
    return Ok(data());
}

json GameRules::ItemUse(const RequestFields& request, PlayerRecord& player) const {
    int32_t iid = request.Int("iid");
    // Items outside 2 to 8 cannot be used up here, even when the player's list has an entry for
    // them.
    if (iid < 2 || iid > 8 || ItemCount(player, iid) < 1)
        return Refuse(NetErrorCode::IndexError);
    SetItemCount(player, iid, ItemCount(player, iid) - 1);
    return Ok();
}

json GameRules::UseJewel(const RequestFields& request, PlayerRecord& player) const {
    int32_t type = request.Int("type");
    // This request's reply has no "data" member: the remaining jewels sit at the top, next to
    // result and error.
    auto reply = [&](json base) {
        base["remain_cash"] = Balance(player, "cash");
        base.erase("data");
        return base;
    };
    // Prices per `Enum_JewelUseType`; the server's copy, whatever the device thinks it paid.
    static const std::map<int32_t, int64_t> defaults = {{1, 50}, {3, 50}, {4, 30}};
    auto known = defaults.find(type);
    // A setting such as "jewel_price_3" replaces the built-in price and can also give a price to a
    // type the table lacks. A type with neither gets -1 and is refused before the balance is
    // touched.
    int64_t price =
        _content.Setting("jewel_price_" + std::to_string(type), known == defaults.end() ? -1 : known->second);
    if (price < 0)
        return reply(Refuse(NetErrorCode::IndexError));
    if (Balance(player, "cash") < price)
        return reply(Refuse(NetErrorCode::NotEnoughCoin));
    AddBalance(player, "cash", -price);
    // Remembers the payment for LevelEndExtraCoins, which will not pay the jewel way without it.
    // The mark is a single flag, so paying twice before using it still allows one payment.
    if (type == 4)
        player.state["x2coin_paid"] = true;
    return reply(Ok());
}

// Takes the finished tutorial's code out of the list named by `list` in player.user. A code that
// is not there is still answered Ok, so the client can send the same one twice.
json GameRules::TutorialFinish(const RequestFields& request, PlayerRecord& player, const char* list) const {
    int32_t code = request.Int("tutorial_index");
    json& codes = player.user[list];
    if (codes.is_array()) {
        for (auto it = codes.begin(); it != codes.end(); ++it)
            if (it->is_number_integer() && it->get<int32_t>() == code) {
                // Erasing makes the iterator invalid, so the loop has to end right here; one
                // occurrence is removed.
                codes.erase(it);
                break;
            }
    }
    return Ok();
}

// Works out the stored rent fields, the seconds left and the income, from the due time and the
// episode list. Both go stale as time and progress move on, so this runs before they are read or
// sent.
void GameRules::RefreshRent(PlayerRecord& player, int64_t now) const {
    // A due time of 5000 at 4400 leaves 600 seconds, and at 6000 it leaves 0. A record without one
    // reads as due now.
    int64_t due = player.state.value("rent_due", now);
    player.user["rent_income_remain_time"] =
        static_cast<int32_t>(std::clamp<int64_t>(due - now, 0, kMaxBalance));
    // Rent is earned by the episodes before the last one reached (the finished ones).
    int32_t last = IntOf(player.career, "lastEpisodeCode");
    // Summed in 64 bits and cut to the 32-bit limit at the end; a negative income counts as 0.
    int64_t income = 0;
    for (const auto& record : EpisodeList(player.career))
        if (IntOf(record, "episodeCode") < last)
            income += std::max(0, IntOf(record, "episode_rent_income"));
    player.career["rent_income"] = static_cast<int32_t>(std::min<int64_t>(income, kMaxBalance));
}

json GameRules::EpisodeInfo(PlayerRecord& player, int64_t now) const {
    // The reply is a copy of `career`, so its rent income has to be brought up to date first.
    RefreshRent(player, now);
    json reply = Ok(player.career);
    reply["renewedSlotInfo"] = json::array();
    return reply;
}

// Changes the current episode. The code must be of the kind the path stands for, so a career code
// sent to the special path is refused before any lookup. A special episode must be marked open; a
// career one must not lie beyond the last reached.
json GameRules::SwitchEpisode(const RequestFields& request, PlayerRecord& player, bool special) const {
    int32_t code = request.Int("episodeCode");
    json& container = special ? player.special : player.career;
    json* record =
        (special ? IsSpecialCode(code) : IsCareerCode(code)) ? FindEpisode(container, code) : nullptr;
    bool reachable =
        record && (special ? record->value("isOpened", false) : code <= IntOf(container, "lastEpisodeCode"));
    if (!reachable)
        return Refuse(NetErrorCode::IndexError);
    container["currentEpisodeCode"] = code;
    return Ok();
}

// Puts an item into an episode's slot and buys it first if the player does not own it yet. The
// item's id alone gives the episode, the slot and the variant; the price comes from the content
// table. The checks come before the charge, so a refusal costs nothing.
json GameRules::SelectSlot(const RequestFields& request, PlayerRecord& player, bool special) const {
    int32_t itemId = request.Int("itemID");
    // The client's own view of the price is ignored: the flag is read only to check its type.
    request.Flag("isPurchase");
    // Read for its type and range only (a 32-bit integer, as every integer of the protocol).
    request.Int("slot_version");

    const ItemCode item(itemId);
    // Choices are stored counting from 1, with -1 for an empty slot; EpisodeClear relies on this
    // when it looks for values of at least 1.
    int32_t variant = item.VariantIndex() + 1;  // 1..5
    int32_t code = item.Slot().Episode().Value();
    int32_t slotIndex = item.Slot().SlotIndex();
    json& container = special ? player.special : player.career;
    bool kindMatches = special ? IsSpecialCode(code) : IsCareerCode(code);
    json* record = kindMatches ? FindEpisode(container, code) : nullptr;
    const EpisodeSlots* table = _content.Slots(code);
    // These bounds protect the two index operations below, since the slot and variant come from
    // the request's id.
    if (!record || !table || slotIndex < 0 || slotIndex >= static_cast<int32_t>(table->slots.size()) ||
        variant < 1 || variant > static_cast<int32_t>(table->slots[static_cast<size_t>(slotIndex)].size()))
        return Refuse(NetErrorCode::IndexError, Balances(player));
    bool reachable = special ? record->value("isOpened", false) : code <= IntOf(container, "lastEpisodeCode");
    if (!reachable)
        return Refuse(NetErrorCode::IndexError, Balances(player));

    const SlotPrice& price = table->slots[static_cast<size_t>(slotIndex)][static_cast<size_t>(variant - 1)];
    json& owned = player.state["owned_items"];
    if (!owned.is_array())
        owned = json::array();
    // An owned item is put back without paying: after buying variant 1 and then variant 2 of a
    // slot, going back to variant 1 charges nothing.
    bool alreadyOwned = std::find(owned.begin(), owned.end(), json(itemId)) != owned.end();
    if (!alreadyOwned && price.payType == kCoin) {
        if (Balance(player, "coin") < price.price)
            return Refuse(NetErrorCode::NotEnoughCoin, Balances(player));
        AddBalance(player, "coin", -price.price);
    } else if (!alreadyOwned && price.payType == kJewel) {
        if (Balance(player, "cash") < price.price)
            return Refuse(NetErrorCode::NotEnoughCoin, Balances(player));
        AddBalance(player, "cash", -price.price);
    }
    // Recorded after the charge has gone through, and whatever the pay type, so the next selection
    // of this item finds it owned.
    if (!alreadyOwned)
        owned.push_back(itemId);

    json& selected = (*record)["selectedSlotItems"];
    std::vector<int32_t> choices = IntVector(selected);
    // A short or missing list is filled with -1 up to the table's slot count, so the index below
    // is within range. With four slots, [2] becomes [2, -1, -1, -1].
    if (choices.size() < table->slots.size())
        choices.resize(table->slots.size(), -1);
    choices[static_cast<size_t>(slotIndex)] = variant;
    selected = choices;
    if (!special) {
        json& bought = (*record)["boughtSlotItems"];
        if (!bought.is_array())
            bought = json::array();
        // StarCollect counts the entries of this list, so an item must appear once: a duplicate
        // from choosing it again would count towards a star.
        if (std::find(bought.begin(), bought.end(), json(itemId)) == bought.end())
            bought.push_back(itemId);
    }
    return Ok(Balances(player));
}

// Marks a fully furnished episode as cleared and, for a career episode, opens the next one.
// Sending it again repeats the same writes and does no harm to later progress.
json GameRules::EpisodeClear(const RequestFields& request, PlayerRecord& player, bool special) const {
    int32_t code = request.Int("episodeCode");
    json& container = special ? player.special : player.career;
    json* record =
        (special ? IsSpecialCode(code) : IsCareerCode(code)) ? FindEpisode(container, code) : nullptr;
    if (!record)
        return Refuse(NetErrorCode::IndexError);
    std::vector<int32_t> choices = IntVector((*record)["selectedSlotItems"]);
    const EpisodeSlots* table = _content.Slots(code);
    // For a table of three slots, [2, 1, 3] is clear, but [2, 1, -1] and [2, 1] are not. Without a
    // table, a non-empty list with no open slot is enough.
    bool clear = !choices.empty() &&
                 std::all_of(choices.begin(), choices.end(), [](int32_t c) { return c >= 1; }) &&
                 (!table || choices.size() >= table->slots.size());
    if (!clear)
        return Refuse(NetErrorCode::IndexError);
    // The clear is sent when the epilogue has played: the mark is kept with the record, so a later
    // read of the progress (the one right after the clear, a login on any device) never plays the
    // room's clear again.
    (*record)["isEpiloguePlayed"] = true;
    if (special)
        return Ok();
    // The content's final episode wins over the number stored with the player; nothing is opened
    // after it.
    int32_t finalCode =
        _content.FinalEpisodeCode() > 0 ? _content.FinalEpisodeCode() : IntOf(container, "finalEpisodeCode");
    if (code >= finalCode)
        return Ok();
    json& list = EpisodeList(container);
    // The next episode is the next entry in the list, not code + 1. Writing i + 1 < size() also
    // copes with an empty list, where size() - 1 would wrap around to a huge number.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (IntOf(list[i], "episodeCode") == code) {
            int32_t next = IntOf(list[i + 1], "episodeCode");
            list[i + 1]["isOpened"] = true;
            // The maximum keeps a repeated clear of an early episode from moving the player back.
            // Moving it forward also lets the cleared episode earn rent, as RefreshRent counts
            // episodes below this code.
            container["lastEpisodeCode"] = std::max(IntOf(container, "lastEpisodeCode"), next);
            break;
        }
    return Ok();
}

json GameRules::Prologue(const RequestFields& request, PlayerRecord& player) const {
    int32_t code = request.Int("episodeCode");
    // One path serves both kinds, so the code itself decides which list is searched; a code of
    // neither kind is refused.
    json* record = IsCareerCode(code)    ? FindEpisode(player.career, code)
                   : IsSpecialCode(code) ? FindEpisode(player.special, code)
                                         : nullptr;
    if (!record)
        return Refuse(NetErrorCode::IndexError);
    (*record)["isProloguePlayed"] = true;
    return Ok();
}

// Pays a career episode's star when enough different items have been bought for it.
json GameRules::StarCollect(const RequestFields& request, PlayerRecord& player) const {
    int32_t code = request.Int("episodeCode");
    int32_t star = request.Int("star");
    json* record = IsCareerCode(code) ? FindEpisode(player.career, code) : nullptr;
    auto data = [&](int32_t income) {
        return json{{"remain_coin", Balance(player, "coin")}, {"star_income", income}};
    };
    if (!record)
        return Refuse(NetErrorCode::IndexError, data(0));
    int32_t slots = IntOf(*record, "slotCountExceptCleaning");
    int32_t bought = (*record)["boughtSlotItems"].is_array()
                         ? static_cast<int32_t>((*record)["boughtSlotItems"].size())
                         : 0;
    // One star for each full round of the slots: with 8 slots and 17 items bought, 17 / 8 gives 2
    // stars. An episode that lists no slots gives none, which also avoids dividing by zero.
    int32_t reached = slots > 0 ? bought / slots : 0;
    // A star must be above the highest one collected, so none is paid twice. Collecting star 3
    // straight after star 1 gives up star 2.
    if (star < 1 || star > reached || star <= IntOf(*record, "episodeStars"))
        return Refuse(NetErrorCode::IndexError, data(0));
    int64_t base = _content.Setting("star_reward_base", 500);
    // With the default base of 500, star 1 pays 1000, star 2 pays 1500 and star 3 pays 2000.
    int32_t income = static_cast<int32_t>(std::clamp<int64_t>(base * star + base, 0, kMaxBalance));
    AddBalance(player, "coin", income);
    (*record)["episodeStars"] = star;
    return Ok(data(income));
}

// Pays the rent once its time has come, or, with isDouble, pays the last collected amount a second
// time for jewels. The refresh comes first because the countdown and the income are both read from
// the record.
json GameRules::RentCollect(const RequestFields& request, PlayerRecord& player, int64_t now) const {
    bool isDouble = request.Flag("isDouble");
    RefreshRent(player, now);
    auto data = [&](int32_t income) {
        return json{{"remain_coin", Balance(player, "coin")},
                    {"rent_income", income},
                    {"rent_income_remain_time", IntOf(player.user, "rent_income_remain_time")}};
    };
    // A player who has not collected yet gets a null here. IntOf reads that as 0 and the checks
    // below refuse the doubling.
    json& last = player.state["last_rent"];
    if (isDouble) {
        // Once more for jewels, right after a collection and only once.
        int32_t amount = IntOf(last, "amount");
        // A record without a "doubled" mark counts as already doubled, so the doubtful case pays
        // nothing.
        if (!last.is_object() || amount <= 0 || last.value("doubled", true))
            return Refuse(NetErrorCode::IndexError, data(0));
        // The price comes from the career record, while the coins are the amount stored at the
        // collection, even if the income has grown since.
        int32_t price = std::max(0, IntOf(player.career, "rent_income_double_cash"));
        if (Balance(player, "cash") < price)
            return Refuse(NetErrorCode::NotEnoughCoin, data(0));
        AddBalance(player, "cash", -price);
        AddBalance(player, "coin", amount);
        last["doubled"] = true;
        return Ok(data(amount));
    }
    if (IntOf(player.user, "rent_income_remain_time") > 0)
        return Refuse(NetErrorCode::IndexError, data(0));
    int32_t income = IntOf(player.career, "rent_income");
    AddBalance(player, "coin", income);
    // The next period runs from this moment and not from the old due time, so days without a visit
    // do not pile up into several payments.
    player.state["rent_due"] = now + _content.Setting("rent_period_seconds", 86400);
    // `last` is a reference, so this writes into the player's state. It allows one doubling of
    // this amount and replaces any earlier chance that was not used.
    last = {{"amount", income}, {"doubled", false}};
    // Refreshed again so that the reply shows the new countdown instead of 0.
    RefreshRent(player, now);
    return Ok(data(income));
}

// Shortens an episode's waiting time. Type 1 pays jewels to end it; type 2 takes a fixed time off
// without charge, by default 1800 seconds, so 2500 becomes 700 and then 0.
json GameRules::UnlockEpisode(const RequestFields& request, PlayerRecord& player) const {
    int32_t code = request.Int("episodeCode");
    int32_t type = request.Int("unlock_type");
    json* record = IsCareerCode(code) ? FindEpisode(player.career, code) : nullptr;
    auto data = [&] {
        return json{{"remain_cash", Balance(player, "cash")},
                    {"unlockRemainTime", record ? IntOf(*record, "unlockRemainTime") : 0}};
    };
    if (!record || (type != 1 && type != 2))
        return Refuse(NetErrorCode::IndexError, data());
    int32_t remain = std::max(0, IntOf(*record, "unlockRemainTime"));
    // Nothing is left to wait for, so the answer is Ok and no jewels are taken.
    if (remain == 0)
        return Ok(data());
    if (type == 1) {
        // The member works as the minutes one jewel covers, and a started stretch costs a full
        // jewel. With 10 it is 600 seconds per jewel, so 1250 seconds cost (1250 + 599) / 600 = 3.
        // The minimum of 1 rules out a division by zero.
        int64_t perMinute = std::max(1, IntOf(*record, "unlockPricePerMin", 1)) * 60LL;
        int64_t price = (remain + perMinute - 1) / perMinute;
        if (Balance(player, "cash") < price)
            return Refuse(NetErrorCode::NotEnoughCoin, data());
        AddBalance(player, "cash", -price);
        (*record)["unlockRemainTime"] = 0;
    } else {
        (*record)["unlockRemainTime"] =
            static_cast<int32_t>(std::max<int64_t>(0, remain - _content.Setting("unlock_ad_seconds", 1800)));
    }
    return Ok(data());
}

// Adds a reward to the balance or item its id stands for: 1000 is coins, 1001 jewels (cash), 1002
// the battery, and 2 to 8 are items. Other ids change nothing here, and neither does a count of 0
// or less.
void GameRules::GrantReward(PlayerRecord& player, int32_t rewardId, int32_t count) const {
    if (count <= 0)
        return;
    if (rewardId == 1000)
        AddBalance(player, "coin", count);
    else if (rewardId == 1001)
        AddBalance(player, "cash", count);
    else if (rewardId == 1002)
        AddBalance(player, "battery", count);
    else if (rewardId >= 2 && rewardId <= 8)
        SetItemCount(player, rewardId, static_cast<int64_t>(ItemCount(player, rewardId)) + count);
    // Lives and unlimited-life time (18 to 21) are kept on the device.
}

json GameRules::SeasonInfo(PlayerRecord& player, int64_t now) const {
    // The season rules return nothing when they have no season to show; the client then gets a
    // refusal with an empty object.
    std::optional<json> info = _season.Info(player, now);
    if (!info)
        return Refuse(NetErrorCode::IndexError, json::object());
    return Ok(*info);
}

json GameRules::PurchaseBalances(PlayerRecord& player, int64_t now) const {
    json items = json::array();
    // Each of the items 2 to 8 is listed, with a count of 0 for one the player does not have, so
    // the client can replace its own numbers.
    for (int32_t iid = 2; iid <= 8; ++iid)
        items.push_back({{"iid", iid}, {"item_cnt", ItemCount(player, iid)}});
    return {{"remain_coin", Balance(player, "coin")},          {"remain_cash", Balance(player, "cash")},
            {"remain_battery", Balance(player, "battery")},    {"remain_items", items},
            {"pay_count", IntOf(MyInfo(player), "pay_count")}, {"isVIP", _season.IsVip(player, now)}};
}

// Gives a store product's contents and returns the new balances with the list of what was given.
// Each call grants again and raises pay_count, so the caller must make it once per order.
json GameRules::GrantPurchase(const StoreProductGrant& product, PlayerRecord& player, int64_t now) const {
    json granted = json::array();
    for (const auto& [rewardId, count] : product.rewards) {
        GrantReward(player, rewardId, count);
        // Rewards that GrantReward does not keep on the server, such as ids 18 to 21, are listed
        // too, so the device learns of them.
        granted.push_back({{"reward_id", rewardId}, {"reward_cnt", count}});
    }
    if (product.vipPass)
        _season.GrantVip(player, now);
    json& info = MyInfo(player);
    info["pay_count"] = IntOf(info, "pay_count") + 1;
    // Taken after the rewards, the pass and the pay count are written, since it reads them all
    // back for the reply.
    json data = PurchaseBalances(player, now);
    data["granted"] = granted;
    return data;
}

json GameRules::AdRewardNew(const RequestFields& request, PlayerRecord& player) const {
    int32_t aid = request.Int("aid");
    if (aid != 7)
        return Refuse(NetErrorCode::IndexError, {{"reward_count", 0}});
    // The clamp holds a mistaken setting in bounds: 5000 pays 1000 and a negative value pays 0.
    int32_t reward =
        static_cast<int32_t>(std::clamp<int64_t>(_content.Setting("lobby_jewel_reward", 1), 0, 1000));
    AddBalance(player, "cash", reward);
    return Ok({{"reward_count", reward}});
}

json GameRules::UserProfile(const RequestFields& request, PlayerRecord& player) const {
    std::string input = request.Text("user_name");
    int32_t picture = request.Int("user_pic");
    // Keep printable text only, trimmed, at most 24 bytes cut at a character boundary.
    std::string clean;
    // Read as unsigned, the bytes of a multi-byte UTF-8 character are 0x80 or more and pass; as
    // signed chars they would be negative and fail the test.
    for (unsigned char c : input)
        if (c >= 0x20 && c != 0x7f)
            clean.push_back(static_cast<char>(c));
    auto first = clean.find_first_not_of(' ');
    clean = first == std::string::npos ? std::string()
                                       : clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    if (clean.size() > 24) {
        // A UTF-8 continuation byte has the top bits 10. For "a" followed by twelve two-byte
        // characters, 25 bytes in all, byte 24 is such a byte, so the cut moves back to 23 and
        // drops the last character whole.
        size_t cut = 24;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
        clean.resize(cut);
    }
    int32_t maxPicture = static_cast<int32_t>(_content.Setting("max_user_pic", 20));
    // -1 is the default picture (chosen by the id's last digit); anything outside is clamped.
    picture = std::clamp(picture, -1, maxPicture);
    MyInfo(player)["user_name"] = clean;
    MyInfo(player)["user_pic"] = picture;
    // The text comes back both as sent and as kept, so the client can show the name that was
    // really stored.
    return Ok({{"input_word", input}, {"clean_word", clean}, {"input_pic", picture}});
}

json GameRules::SaleFree(PlayerRecord& player, int64_t now) const {
    const bool granted =
        _sales.GetFree(player, now, [&](int32_t id, int32_t count) { GrantReward(player, id, count); });
    // The coins are added beside "data" after the grant, and on a refusal as well, so the client's
    // balance is corrected either way.
    json reply = granted ? Ok({{"success", true}}) : Refuse(NetErrorCode::IndexError, {{"success", false}});
    reply["remain_coin"] = Balance(player, "coin");
    return reply;
}

json GameRules::SaleExtra(PlayerRecord& player, int64_t now) const {
    auto reward =
        _sales.GetExtra(player, now, [&](int32_t id, int32_t count) { GrantReward(player, id, count); });
    // The refusal keeps the shape of the reply, with zeros for the reward, but unlike SaleFree it
    // carries no balance.
    if (!reward)
        return Refuse(NetErrorCode::IndexError, {{"rewardInfo", {{"reward_id", 0}, {"reward_cnt", 0}}}});
    json reply = Ok({{"rewardInfo", {{"reward_id", reward->first}, {"reward_cnt", reward->second}}}});
    reply["remain_coin"] = Balance(player, "coin");
    reply["remain_cash"] = Balance(player, "cash");
    return reply;
}

}  // namespace nestwell::server

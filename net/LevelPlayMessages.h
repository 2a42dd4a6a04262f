/*
 * Declares the requests a level sends and the typed shape of their replies. A request derives from
 * NetEventOf of itself, states its message type and path in NET_EVENT_TRAITS, and lists its own
 * fields in the JSON macro after the struct. A reply derives from Net_ResultBase and carries its
 * payload in an optional that has to be tested before use. The macros see just the names they are
 * given, so a new field must be added both to its struct and to its macro list.
 */
#pragma once
// The level play messages: level start and end, the result popup's extra coins, in-level item
// purchase and use, jewels spent on moves and lives, the end of an in-level tutorial.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/LiveEventRecords.h"
#include "net/NetEvent.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

// The values of the level-end report; level play fills it when a level ends. `bigQuery` holds
// the level's analytics rows as JSON objects (level play writes its rows into it), so this layer
// carries them without knowing the row record.
struct NetLevelEndParams {
    int32_t gid = 0;
    bool gameResult = false;
    std::vector<int32_t> remainItems;
    int32_t earnCoins = 0;
    int32_t remainMoves = 0;
    int32_t tableVersion = 0;
    bool isRewarded = false;
    bool useCash = false;
    int32_t ingameItem1 = 0;
    int32_t ingameItem2 = 0;
    int32_t ingameItem3 = 0;
    int32_t ingameItem4 = 0;
    int32_t addMove3 = 0;
    int32_t addMove5 = 0;
    // Starts as an empty array because a default nlohmann::json is null, and a level without rows
    // would then send null instead of [].
    nlohmann::json bigQuery = nlohmann::json::array();
};

struct Net_LevelStart : NetEventOf<Net_LevelStart> {
    NET_EVENT_TRAITS(Net_LevelStart, true, game_play_start, "/game/start")
    int32_t gid = 0;
    int32_t special_ball_1 = 0;
    int32_t special_ball_2 = 0;
    int32_t special_ball_3 = 0;
    int32_t special_ball_move3 = 0;
};
NESTWELL_JSON_DERIVED(Net_LevelStart, NetEvent, gid, special_ball_1, special_ball_2, special_ball_3,
                      special_ball_move3)

struct Net_LevelEnd : NetEventOf<Net_LevelEnd> {
    NET_EVENT_TRAITS(Net_LevelEnd, true, game_play_end, "/game/end")
    Net_LevelEnd() = default;
    // Copies the report into the names of the wire, where tableVersion becomes table_version and
    // isRewarded becomes view_ad. The list follows the declaration order of the fields, which is
    // the order C++ initialises them in. `bigQuery` is set with parentheses: with braces
    // nlohmann::json can take the copied array as one element of a new array. Because this
    // constructor exists, the default one above has to be asked for explicitly.
    explicit Net_LevelEnd(const NetLevelEndParams& endParams)
        : gid(endParams.gid),
          table_version(endParams.tableVersion),
          game_result(endParams.gameResult),
          remain_items(endParams.remainItems),
          earn_coins(endParams.earnCoins),
          remain_moves(endParams.remainMoves),
          view_ad(endParams.isRewarded),
          use_cash(endParams.useCash),
          ingameItem1(endParams.ingameItem1),
          ingameItem2(endParams.ingameItem2),
          ingameItem3(endParams.ingameItem3),
          ingameItem4(endParams.ingameItem4),
          addMove3(endParams.addMove3),
          addMove5(endParams.addMove5),
          bigQuery(endParams.bigQuery) {}
    int32_t gid = 0;
    int32_t table_version = 0;
    bool game_result = false;
    // The request spells this remain_items and the reply's Data spells it remainItems; each macro
    // list must use the spelling of its own struct.
    std::vector<int32_t> remain_items;
    int32_t earn_coins = 0;
    int32_t remain_moves = 0;
    bool view_ad = false;
    bool use_cash = false;
    int32_t ingameItem1 = 0;
    int32_t ingameItem2 = 0;
    int32_t ingameItem3 = 0;
    int32_t ingameItem4 = 0;
    int32_t addMove3 = 0;
    int32_t addMove5 = 0;
    nlohmann::json bigQuery = nlohmann::json::array();
};
NESTWELL_JSON_DERIVED(Net_LevelEnd, NetEvent, gid, table_version, game_result, remain_items, earn_coins,
                      remain_moves, view_ad, use_cash, ingameItem1, ingameItem2, ingameItem3, ingameItem4,
                      addMove3, addMove5, bigQuery)

struct Net_LevelEnd_ExtraCoins : NetEventOf<Net_LevelEnd_ExtraCoins> {
    NET_EVENT_TRAITS(Net_LevelEnd_ExtraCoins, true, game_play_end_extra_coins, "/game/end_extra_coins")
    int32_t gid = 0;
    // These three repeat fields of Net_LevelEnd under the same names; apart from gid, the other
    // values of the level-end report are not sent again.
    int32_t earn_coins = 0;
    bool view_ad = false;
    bool use_cash = false;
};
NESTWELL_JSON_DERIVED(Net_LevelEnd_ExtraCoins, NetEvent, gid, earn_coins, view_ad, use_cash)

struct Net_IngameItemPurchase : NetEventOf<Net_IngameItemPurchase> {
    NET_EVENT_TRAITS(Net_IngameItemPurchase, true, ingame_item_purchase, "/item/buy")
    int32_t iid = 0;
    int32_t bundle_id = 0;
};
NESTWELL_JSON_DERIVED(Net_IngameItemPurchase, NetEvent, iid, bundle_id)

struct Net_IngameItemUse : NetEventOf<Net_IngameItemUse> {
    NET_EVENT_TRAITS(Net_IngameItemUse, true, ingame_item_use, "/item/use")
    int32_t iid = 0;
};
NESTWELL_JSON_DERIVED(Net_IngameItemUse, NetEvent, iid)

struct Net_UseJewel : NetEventOf<Net_UseJewel> {
    NET_EVENT_TRAITS(Net_UseJewel, true, use_jewel, "/cash/use")
    int32_t type = 0;
};
NESTWELL_JSON_DERIVED(Net_UseJewel, NetEvent, type)

struct Net_IngameTutorialFinish : NetEventOf<Net_IngameTutorialFinish> {
    NET_EVENT_TRAITS(Net_IngameTutorialFinish, true, tutorial_state_update, "/logs/set_tutorial_ingame")
    int32_t tutorial_index = 0;
};
NESTWELL_JSON_DERIVED(Net_IngameTutorialFinish, NetEvent, tutorial_index)

// An item for a watched ad; no flow of the game sends it.
struct Net_ADReward : NetEventOf<Net_ADReward> {
    NET_EVENT_TRAITS(Net_ADReward, true, ad_reward, "/ad/get_reward")
    int32_t reward_id = 0;
    int32_t reward_num = 0;
};
NESTWELL_JSON_DERIVED(Net_ADReward, NetEvent, reward_id, reward_num)

struct NetLevelStartResult : Net_ResultBase {
    // `data` stays empty until a parse fills it, so a reply without a payload can be told from one
    // whose numbers are all 0.
    struct Data {
        std::vector<int32_t> remainItems;
        int32_t game_try_count = 0;
        int32_t addLeaguePoint = 0;
        int32_t addSeasonPoint = 0;
    };
    std::optional<Data> data;
};
// Data gets its mapping first, as the mapping of the reply has to convert a Data.
NET_JSON(NetLevelStartResult::Data, remainItems, game_try_count, addLeaguePoint, addSeasonPoint)
NET_JSON_DERIVED(NetLevelStartResult, Net_ResultBase, data)

struct NetLevelEndResult : Net_ResultBase {
    struct Data {
        int32_t user_earn_coins = 0;
        bool game_result = false;
        std::vector<int32_t> remainItems;
        // Each live event reports on its own, so any of these three can be empty while the others
        // are set. Reading the party-time step passes three optionals: data, oneClearResult and
        // the `data` inside it.
        std::optional<NetPartyTimeResultDataOnLevelEnd> oneClearResult;
        std::optional<LeagueGameEndData> leagueResult;
        std::optional<SeasonPassGameEndData> seasonResult;
    };
    std::optional<Data> data;
};
NET_JSON(NetLevelEndResult::Data, user_earn_coins, game_result, remainItems, oneClearResult, leagueResult,
         seasonResult)
NET_JSON_DERIVED(NetLevelEndResult, Net_ResultBase, data)

struct NetLevelEndExtraCoinsResult : Net_ResultBase {
    struct Data {
        int32_t user_earn_coins = 0;
    };
    std::optional<Data> data;
};
NET_JSON(NetLevelEndExtraCoinsResult::Data, user_earn_coins)
NET_JSON_DERIVED(NetLevelEndExtraCoinsResult, Net_ResultBase, data)

struct Net_IngameItemPurchaseResult : Net_ResultBase {
    struct Data {
        int32_t remain_cash = 0;
        int32_t remain_item = 0;
    };
    std::optional<Data> data;
};
NET_JSON(Net_IngameItemPurchaseResult::Data, remain_cash, remain_item)
NET_JSON_DERIVED(Net_IngameItemPurchaseResult, Net_ResultBase, data)

struct Net_UseJewelResult : Net_ResultBase {
    // The number sits directly in the reply, with no nested Data, so it is optional itself: a
    // reported 0 differs from no value at all.
    std::optional<int32_t> remain_cash;
};
NET_JSON_DERIVED(Net_UseJewelResult, Net_ResultBase, remain_cash)

struct Net_ADRewardResult : Net_ResultBase {
    struct Data {
        int32_t remain_item = 0;
    };
    std::optional<Data> data;
};
NET_JSON(Net_ADRewardResult::Data, remain_item)
NET_JSON_DERIVED(Net_ADRewardResult, Net_ResultBase, data)

}  // namespace VexaFramework::Network

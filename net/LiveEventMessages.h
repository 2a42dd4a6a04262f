/*
 * Declares the requests and replies of the live events and the user profile. Requests name their
 * type and path through NET_EVENT_TRAITS, and most have no fields of their own. A typical reply
 * puts its record in an optional `data` on top of Net_ResultBase, so the optional has to be tested
 * before the record is read. The sale replies and the party-time login record stand apart from
 * that base and carry their own result and error.
 */
#pragma once
// The live-event and profile messages: league, season pass, sale, lucky spin, profile, and the
// piggy bank, party time and coins messages that no flow sends yet.
#include <cstdint>
#include <optional>
#include <string>

#include "net/LiveEventRecords.h"
#include "net/NetEvent.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

struct Net_League_Info : NetEventOf<Net_League_Info> {
    NET_EVENT_TRAITS(Net_League_Info, false, league_info, "/ev_league/info")
};
// For a request without fields of its own; once one gets a field, it needs NESTWELL_JSON_DERIVED
// with that field listed, as Net_SeasonPass_Reward has.
NESTWELL_NET_EVENT_NO_FIELDS(Net_League_Info)

struct Net_League_Rank : NetEventOf<Net_League_Rank> {
    NET_EVENT_TRAITS(Net_League_Rank, false, league_rank, "/ev_league/rank")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_League_Rank)

struct Net_League_Reward : NetEventOf<Net_League_Reward> {
    NET_EVENT_TRAITS(Net_League_Reward, false, league_reward, "/ev_league/reward")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_League_Reward)

struct Net_SeasonPass_Info : NetEventOf<Net_SeasonPass_Info> {
    NET_EVENT_TRAITS(Net_SeasonPass_Info, false, season_info, "/ev_season/info")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_SeasonPass_Info)

struct Net_SeasonPass_Reward : NetEventOf<Net_SeasonPass_Reward> {
    NET_EVENT_TRAITS(Net_SeasonPass_Reward, true, season_reward, "/ev_season/reward")
    int32_t step = 0;
    bool isVip = false;
    int32_t table_version = 0;
};
NESTWELL_JSON_DERIVED(Net_SeasonPass_Reward, NetEvent, step, isVip, table_version)

struct Net_SaleFree : NetEventOf<Net_SaleFree> {
    NET_EVENT_TRAITS(Net_SaleFree, false, sale_free, "/ev_sale/get_free")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_SaleFree)

struct Net_SaleExtra : NetEventOf<Net_SaleExtra> {
    // Shares the type sale_free with Net_SaleFree, so the type alone cannot tell the two requests
    // apart; the path can.
    NET_EVENT_TRAITS(Net_SaleExtra, false, sale_free, "/ev_sale/get_extra_reward")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_SaleExtra)

struct Net_Spin_Info : NetEventOf<Net_Spin_Info> {
    NET_EVENT_TRAITS(Net_Spin_Info, false, spin_table, "/ev_daily_spin/info")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_Spin_Info)

struct Net_Spin : NetEventOf<Net_Spin> {
    NET_EVENT_TRAITS(Net_Spin, false, spin_reward, "/ev_daily_spin/set")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_Spin)

struct Net_UserProfile : NetEventOf<Net_UserProfile> {
    NET_EVENT_TRAITS(Net_UserProfile, false, user_profile, "/user/set_profile")
    std::string user_name;
    int32_t user_pic = 0;
};
NESTWELL_JSON_DERIVED(Net_UserProfile, NetEvent, user_name, user_pic)

struct Net_PiggyBank : NetEventOf<Net_PiggyBank> {
    NET_EVENT_TRAITS(Net_PiggyBank, false, load_piggy_bank, "/ev_piggy_bank/info")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_PiggyBank)

struct Net_PartyTime : NetEventOf<Net_PartyTime> {
    NET_EVENT_TRAITS(Net_PartyTime, false, load_piggy_bank, "/ev_one_clear/info")
};
NESTWELL_NET_EVENT_NO_FIELDS(Net_PartyTime)

struct Net_GetCoins : NetEventOf<Net_GetCoins> {
    NET_EVENT_TRAITS(Net_GetCoins, true, get_coins, "/user/get_coins")
    int32_t coins = 0;
};
NESTWELL_JSON_DERIVED(Net_GetCoins, NetEvent, coins)

struct Net_LeagueInfo : Net_ResultBase {
    // Net_LeagueInfo is the reply and Net_League_Info, with one more underscore, the request. The
    // league rank, league reward and season info pairs are named the same way, so the wrong one is
    // easily picked.
    std::optional<LeagueInfoData> data;
};
NET_JSON_DERIVED(Net_LeagueInfo, Net_ResultBase, data)

struct Net_LeagueRank : Net_ResultBase {
    std::optional<LeagueRankData> data;
};
NET_JSON_DERIVED(Net_LeagueRank, Net_ResultBase, data)

struct Net_LeagueReward : Net_ResultBase {
    std::optional<LeagueRewardData> data;
};
NET_JSON_DERIVED(Net_LeagueReward, Net_ResultBase, data)

struct Net_SeasonPassInfo : Net_ResultBase {
    std::optional<SeasonPassInfoData> data;
};
NET_JSON_DERIVED(Net_SeasonPassInfo, Net_ResultBase, data)

struct Net_SeasonPassRewad : Net_ResultBase {
    std::optional<SeasonPassRewardData> data;
};
NET_JSON_DERIVED(Net_SeasonPassRewad, Net_ResultBase, data)

struct NetSaleData {
    bool success = false;
};
NET_JSON(NetSaleData, success)

struct NetSaleFreeGet {
    // Not derived from Net_ResultBase, so `result` and `error` are declared and listed here, and
    // code that takes a Net_ResultBase cannot take this reply. `result` belongs to the reply as a
    // whole, `success` to the data inside it.
    bool result = false;
    int32_t error = 0;
    std::optional<NetSaleData> data;
};
NET_JSON(NetSaleFreeGet, result, error, data)

struct NetSaleExtraReardData {
    int32_t reward_id = 0;
    int32_t reward_cnt = 0;
};
NET_JSON(NetSaleExtraReardData, reward_id, reward_cnt)

struct NetSaleExtraData {
    // The reward lies two optionals deep, `data` and then `rewardInfo`; both must hold a value
    // before reward_id and reward_cnt can be read.
    std::optional<NetSaleExtraReardData> rewardInfo;
};
NET_JSON(NetSaleExtraData, rewardInfo)

struct NetSaleExtraGet {
    bool result = false;
    int32_t error = 0;
    std::optional<NetSaleExtraData> data;
};
NET_JSON(NetSaleExtraGet, result, error, data)

struct Net_Spin_Info_Result : Net_ResultBase {
    std::optional<SpinInfoContainer> data;
};
NET_JSON_DERIVED(Net_Spin_Info_Result, Net_ResultBase, data)

struct Net_Spin_Result : Net_ResultBase {
    struct Data {
        int32_t code = 0;
        std::optional<SpinRewardInfo> rewardInfo;
    };
    std::optional<Data> data;
};
NET_JSON(Net_Spin_Result::Data, code, rewardInfo)
NET_JSON_DERIVED(Net_Spin_Result, Net_ResultBase, data)

struct UserProfieData {
    std::string input_word;
    std::string clean_word;
    int32_t input_pic = 0;
};
NET_JSON(UserProfieData, input_word, clean_word, input_pic)

struct Net_UserProfileResult : Net_ResultBase {
    std::optional<UserProfieData> data;
};
NET_JSON_DERIVED(Net_UserProfileResult, Net_ResultBase, data)

struct Net_PiggyBankResult : Net_ResultBase {
    std::optional<PiggyBankData> data;
};
NET_JSON_DERIVED(Net_PiggyBankResult, Net_ResultBase, data)

struct NetPartyTimeResultDataOnLogin {
    // Has the field names of NetPartyTimeResultDataOnLevelEnd apart from messageIdx, which stands
    // where that one has `code`; the records inside differ as well.
    bool result = false;
    int32_t messageIdx = 0;
    int32_t error = 0;
    std::optional<NetPartyTimeDataOnLogin> data;
};
NET_JSON(NetPartyTimeResultDataOnLogin, result, messageIdx, error, data)

struct Net_GetCoins_Result : Net_ResultBase {};
// Adds nothing to the base, so the base mapping is reused; a field added to the struct would need
// NET_JSON_DERIVED to be read.
NET_JSON_AS_BASE(Net_GetCoins_Result, Net_ResultBase)

}  // namespace VexaFramework::Network

/*
 * Plain value records with a JSON mapping each, nested by value through vectors and optionals, so
 * a record owns all it holds. Numbers and flags have a default that stands until a parse sets
 * them: 0 or false, and -1 for the user picture. An inner record is declared before the one that
 * holds it. The level-end reply embeds the league, season and party-time records made for the end
 * of a level; the info, rank and reward replies take the fuller ones.
 */
#pragma once
// The server's records of the live events as the replies carry them: league, season pass,
// piggy bank, party time (the lucky-spin table and sector are data/'s, the game info keeps them). The economy
// keeps and reads them; the network layer only reads them off the wire (typed: a member of the wrong type
// fails the reply's parse).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/SpinRewardInfo.h"
#include "net/NetJson.h"

namespace VexaFramework::Network {

struct LeagueInfoData {
    bool join_available = false;
    bool reward_available = false;
    int32_t league_point = 0;
    int32_t remain_time = 0;
    int32_t league_max_grade = 0;
    int32_t next_league_remain_time = 0;
    bool joined = false;
};
NET_JSON(LeagueInfoData, join_available, reward_available, league_point, remain_time, league_max_grade,
         next_league_remain_time, joined)

struct LeagueGameEndData {
    bool reward_available = false;
    int32_t remain_time = 0;
    // The record has addedLeaguePoint but no league_point, so the league total is not to be had
    // from a level-end reply.
    int32_t addedLeaguePoint = 0;
    bool justJoin = false;
    bool joined = false;
};
NET_JSON(LeagueGameEndData, reward_available, remain_time, addedLeaguePoint, justJoin, joined)

// One member of the running league's room.
struct LeagueRankMemberData {
    int32_t room_num = 0;
    int32_t league_type = 0;
    int32_t tv_uid = 0;
    int32_t league_point = 0;
    int32_t received = 0;
    int32_t ranked = 0;
    int32_t league_type_result = 0;
    std::string fb_uid;
    std::string fb_name;
    int32_t at_level = 0;
    int32_t end_level = 0;
    std::string user_name;
    // Starts at -1 while the other numbers start at 0, so an unset picture differs from picture 0.
    int32_t user_pic = -1;
    int32_t expected_league_result = 0;
};
NET_JSON(LeagueRankMemberData, room_num, league_type, tv_uid, league_point, received, ranked,
         league_type_result, fb_uid, fb_name, at_level, end_level, user_name, user_pic,
         expected_league_result)

// One member of a finished league's final standing.
struct LeagueRewardListData {
    // The first thirteen fields match LeagueRankMemberData name for name; just the last differs,
    // league_result here and expected_league_result there. A change to a shared field has to be
    // made in both structs.
    int32_t room_num = 0;
    int32_t league_type = 0;
    int32_t tv_uid = 0;
    int32_t league_point = 0;
    int32_t received = 0;
    int32_t ranked = 0;
    int32_t league_type_result = 0;
    std::string fb_uid;
    std::string fb_name;
    int32_t at_level = 0;
    int32_t end_level = 0;
    std::string user_name;
    int32_t user_pic = -1;
    int32_t league_result = 0;
};
NET_JSON(LeagueRewardListData, room_num, league_type, tv_uid, league_point, received, ranked,
         league_type_result, fb_uid, fb_name, at_level, end_level, user_name, user_pic, league_result)

struct LeagueRewardInfo {
    int32_t league_type = 0;
    int32_t rank = 0;
    int32_t reward_type = 0;
    // Seven slots kept as separate members; each reward pairs with the _num member of the same
    // number, so reward_3 goes with reward_3_num. Slots cannot be looped over by index, and an
    // unset one has 0 in both members.
    int32_t reward_1 = 0, reward_2 = 0, reward_3 = 0, reward_4 = 0, reward_5 = 0, reward_6 = 0, reward_7 = 0;
    int32_t reward_1_num = 0, reward_2_num = 0, reward_3_num = 0, reward_4_num = 0, reward_5_num = 0,
            reward_6_num = 0, reward_7_num = 0;
};
NET_JSON(LeagueRewardInfo, league_type, rank, reward_type, reward_1, reward_2, reward_3, reward_4, reward_5,
         reward_6, reward_7, reward_1_num, reward_2_num, reward_3_num, reward_4_num, reward_5_num,
         reward_6_num, reward_7_num)

struct LeagueRankData {
    bool success = false;
    std::vector<LeagueRankMemberData> rankInfo;
    std::vector<LeagueRewardInfo> rewardInfo;
};
NET_JSON(LeagueRankData, success, rankInfo, rewardInfo)

struct LeagueRewardData {
    bool success = false;
    bool reward_available = false;
    int32_t code = 0;
    int32_t result_raise = 0;
    int32_t remain_time = 0;
    // Optional because it is a single record: empty says there is none, while rewardInfo says so
    // by having no elements.
    std::optional<LeagueRewardInfo> myRewardInfo;
    std::vector<LeagueRewardInfo> rewardInfo;
    // Has the same name as rankInfo in LeagueRankData but another element type, as these rows
    // carry league_result.
    std::vector<LeagueRewardListData> rankInfo;
};
NET_JSON(LeagueRewardData, success, reward_available, code, result_raise, remain_time, myRewardInfo,
         rewardInfo, rankInfo)

struct SeasonPassProgressData {
    int32_t step = 0;
    int32_t need_point = 0;
    // Four plain reward slots, then four with the vip_ prefix; each reward stands next to its _num
    // member, unlike in LeagueRewardInfo, where the rewards come first and the _num members after
    // them.
    int32_t reward_1 = 0, reward_1_num = 0, reward_2 = 0, reward_2_num = 0, reward_3 = 0, reward_3_num = 0,
            reward_4 = 0, reward_4_num = 0;
    int32_t vip_reward_1 = 0, vip_reward_1_num = 0, vip_reward_2 = 0, vip_reward_2_num = 0, vip_reward_3 = 0,
            vip_reward_3_num = 0, vip_reward_4 = 0, vip_reward_4_num = 0;
    int32_t received = 0;
    int32_t received_vip = 0;
};
NET_JSON(SeasonPassProgressData, step, need_point, reward_1, reward_1_num, reward_2, reward_2_num, reward_3,
         reward_3_num, reward_4, reward_4_num, vip_reward_1, vip_reward_1_num, vip_reward_2, vip_reward_2_num,
         vip_reward_3, vip_reward_3_num, vip_reward_4, vip_reward_4_num, received, received_vip)

struct SeasonPassInfoData {
    bool join_available = false;
    bool reward_available = false;
    int32_t season_id = 0;
    int32_t season_point = 0;
    int32_t remain_time = 0;
    int32_t next_season_remain_time = 0;
    // Spelled isVIP here and isVip in the Net_SeasonPass_Reward request; keep each as it is, since
    // the mapping works from the member names.
    bool isVIP = false;
    std::vector<SeasonPassProgressData> season_progress;
};
NET_JSON(SeasonPassInfoData, join_available, reward_available, season_id, season_point, remain_time,
         next_season_remain_time, isVIP, season_progress)

struct SeasonPassGameEndData {
    bool join_available = false;
    int32_t remain_time = 0;
    int32_t next_season_remain_time = 0;
    bool joined = false;
    // The record has no season_id or season_point, so it tells neither the season nor the total,
    // though it does bring a season_progress list of the same type as SeasonPassInfoData.
    int32_t addedSeasonPoint = 0;
    std::vector<SeasonPassProgressData> season_progress;
};
NET_JSON(SeasonPassGameEndData, join_available, remain_time, next_season_remain_time, joined,
         addedSeasonPoint, season_progress)

struct SeasonPassReward {
    // Holds the fields of SeasonPassProgressData without the vip_ slots and the received marks; it
    // does not say whether a claim was for VIP, which the request's isVip does.
    int32_t step = 0;
    int32_t need_point = 0;
    int32_t reward_1 = 0, reward_1_num = 0, reward_2 = 0, reward_2_num = 0, reward_3 = 0, reward_3_num = 0,
            reward_4 = 0, reward_4_num = 0;
};
NET_JSON(SeasonPassReward, step, need_point, reward_1, reward_1_num, reward_2, reward_2_num, reward_3,
         reward_3_num, reward_4, reward_4_num)

struct SeasonPassRewardData {
    bool success = false;
    bool reward_available = false;
    std::optional<SeasonPassReward> rewardInfo;
};
NET_JSON(SeasonPassRewardData, success, reward_available, rewardInfo)

struct PiggyBankData {
    bool isLoaded = false;
    int32_t code = 0;
    int32_t pid = 0;
    int32_t piggyNum = 0;
    int32_t piggyEachCoin = 0;
    int32_t piggyNeedCoin = 0;
    int32_t piggySavedCoin = 0;
    float piggyDiscountRate = 0;
};
NET_JSON(PiggyBankData, isLoaded, code, pid, piggyNum, piggyEachCoin, piggyNeedCoin, piggySavedCoin,
         piggyDiscountRate)

// The party-time state of the live-ops holder, as its info reply carries it.
struct NetPartyTimeDataOnLogin {
    int32_t code = 0;
    int32_t oneClearStep = 0;
    // The macro is given this name as it stands, so renaming the member is a change to the wire
    // format as well.
    int32_t oneClearReainTime = 0;
    int32_t LastStepJustBeforeLoss = 0;
};
NET_JSON(NetPartyTimeDataOnLogin, code, oneClearStep, oneClearReainTime, LastStepJustBeforeLoss)

struct NetPartyTimeDataOnLevelEnd {
    int32_t code = 0;
    bool available = false;
    int32_t step = 0;
    int32_t oneClearReainTime = 0;
};
NET_JSON(NetPartyTimeDataOnLevelEnd, code, available, step, oneClearReainTime)

struct NetPartyTimeResultDataOnLevelEnd {
    bool result = false;
    // A second `code` sits in `data`; the two are separate values and can differ.
    int32_t code = 0;
    int32_t error = 0;
    std::optional<NetPartyTimeDataOnLevelEnd> data;
};
NET_JSON(NetPartyTimeResultDataOnLevelEnd, result, code, error, data)

}  // namespace VexaFramework::Network

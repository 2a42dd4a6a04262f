#pragma once
// The rules the league's ranking and result views share, apart from any screen: which member is
// the player, how a member is named and pictured, which tier picture a move shows, how a reward
// place is drawn and summed up, and how far the ranking popup's rank move runs.
//
//   int32_t me = LeagueViewRules::FindPlayerIndex(rank.rankInfo, DataManager::GetTVUID());
//   std::string pic = LeagueViewRules::ProfileSpriteName(member.user_pic, member.tv_uid);
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/LiveEventRecords.h"

namespace LeagueViewRules {

// The number of tiers; a tier is 0 to kTierCount - 1.
inline constexpr int32_t kTierCount = 6;
// The built-in profile pictures "profile_pic1" to "profile_pic10".
inline constexpr int32_t kProfilePictureCount = 10;
// The places of a reward bundle.
inline constexpr int32_t kRewardPlaces = 7;
// The longest rank change the move counts through.
inline constexpr int32_t kMaxDiffExRank = 15;

// One place of a reward bundle.
struct RewardPlace {
    int32_t id = 0;
    int32_t count = 0;
};
std::array<RewardPlace, kRewardPlaces> Places(const VexaFramework::Network::LeagueRewardInfo& bundle);

// A member is the player when its id, written in decimal, is the player's id.
bool IsPlayer(int32_t tvUid, const std::string& playerId);

// The index of the first member that is the player, -1 when none (or the player has no id).
template <class Member>
int32_t FindPlayerIndex(const std::vector<Member>& members, const std::string& playerId) {
    for (size_t i = 0; i < members.size(); ++i)
        if (IsPlayer(members[i].tv_uid, playerId))
            return static_cast<int32_t>(i);
    return -1;
}

// The built-in picture of a member without a social account: "profile_pic" and user_pic + 1, or,
// for the default picture (-1, and any other negative value), the last digit of the id with 0
// giving "profile_pic10". A picture number past the pictures there are is clamped to the last,
// so a recycled row never keeps the picture of the member it showed before.
std::string ProfileSpriteName(int32_t userPic, int32_t tvUid, int32_t pictureCount = kProfilePictureCount);

// The name a row shows: the social name with a social account, else the chosen name, else the id.
template <class Member>
std::string DisplayName(const Member& member) {
    if (!member.fb_uid.empty())
        return member.fb_name;
    if (!member.user_name.empty())
        return member.user_name;
    return std::to_string(member.tv_uid);
}

// A social id is used for a picture only when it is all digits, as the social service's ids are:
// anything else could name a path and the row shows its built-in picture instead.
bool IsPictureId(const std::string& fbUid);

// The tier picture of a member of tier `leagueType` with move `result` (1 up, -1 down, else stay),
// kept within the tiers there are.
int32_t TierPictureIndex(int32_t leagueType, int32_t result);

// The icon of a reward id in a reward view: items 3 to 8 and lives 18 their own icon, unlimited
// life 19 to 21 "icon_unlimited_life", coins, jewels and batteries their currency icons, any other
// id "img_ingame_item_1".
std::string RewardIconName(int32_t id);

// The count text of a reward place: for unlimited life (19) whole hours and "h" from 3600 s on,
// else whole minutes and "m"; for any other id "x" and the count.
std::string RewardCountText(int32_t id, int32_t count);

// A life reward (18 to 21) flies to the lives icon, the rest to the level button.
bool IsHeartItem(int32_t id);

// The places of a bundle that hold a reward (count above 0), in place order: the reward box
// shows and flies exactly these.
std::vector<int32_t> FilledPlaces(const VexaFramework::Network::LeagueRewardInfo& bundle);

// The reward summary of the league result event ("Hammer+2,UnlimitLife+120,", "N/A" for none)
// and whether the bundle holds any reward (a place with a count other than 0).
struct RewardSummary {
    std::string text;
    bool isReward = false;
};
RewardSummary SummarizeReward(const VexaFramework::Network::LeagueRewardInfo* bundle);

// How far the rank move counts, from the rank last shown (1-based) to the player's index now.
int32_t DiffExRank(int32_t lastRank, int32_t myInfoIndex);

}  // namespace LeagueViewRules

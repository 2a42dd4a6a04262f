/*
 * Pure helpers that turn league records into what the views show or report: sprite names, count
 * texts, tier indexes and reward lists. They keep no state, so the order of calls does not matter.
 * Places is the base of the reward helpers: FilledPlaces and SummarizeReward both walk its array
 * rather than the numbered fields.
 */
#include "economy/league/views/LeagueViewRules.h"

#include <algorithm>
#include <cstdlib>

using VexaFramework::Network::LeagueRewardInfo;

namespace LeagueViewRules {

// Field reward_1 becomes place 0 and reward_7 place 6. The views use these indexes for their
// images and texts, so the order has to stay.
std::array<RewardPlace, kRewardPlaces> Places(const LeagueRewardInfo& b) {
    return {{{b.reward_1, b.reward_1_num},
             {b.reward_2, b.reward_2_num},
             {b.reward_3, b.reward_3_num},
             {b.reward_4, b.reward_4_num},
             {b.reward_5, b.reward_5_num},
             {b.reward_6, b.reward_6_num},
             {b.reward_7, b.reward_7_num}}};
}

// Compares as text, because the player's id comes as a string. An empty id matches nobody, so
// without a user record no row is marked as the player's.
bool IsPlayer(int32_t tvUid, const std::string& playerId) {
    return !playerId.empty() && std::to_string(tvUid) == playerId;
}

std::string ProfileSpriteName(int32_t userPic, int32_t tvUid, int32_t pictureCount) {
    if (userPic < 0) {
        // With no picture chosen, the last digit of the id picks one of ten: 1237 gives
        // "profile_pic7" and 1230 gives "profile_pic10". Widening before llabs keeps the lowest
        // 32-bit value from overflowing.
        const int32_t digit = static_cast<int32_t>(std::llabs(static_cast<long long>(tvUid)) % 10);
        return "profile_pic" + std::to_string(digit == 0 ? 10 : digit);
    }
    // Picks are 0-based and sprite names 1-based. A pick past the end takes the last picture: 12
    // with 10 pictures gives "profile_pic10". A count of 0 is treated as 1.
    return "profile_pic" + std::to_string(std::min(userPic, std::max(pictureCount, 1) - 1) + 1);
}

// Accepts 1 to 32 decimal digits only; an empty id or one with any other character is refused.
bool IsPictureId(const std::string& fbUid) {
    return !fbUid.empty() && fbUid.size() <= 32 &&
           std::all_of(fbUid.begin(), fbUid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int32_t TierPictureIndex(int32_t leagueType, int32_t result) {
    // A result of 1 moves one tier up, -1 one down, and any other value stays. The clamp holds the
    // lowest and highest tiers in place, so tier 0 with -1 remains 0.
    const int32_t tier = result == 1 ? leagueType + 1 : result == -1 ? leagueType - 1 : leagueType;
    return std::clamp(tier, 0, kTierCount - 1);
}

// Ids and picture numbers do not run in step: 4 uses item 4 and 5 uses item 3. Id 2 and unknown
// ids share the default picture.
std::string RewardIconName(int32_t id) {
    switch (id) {
        case 3:
            return "img_ingame_item_2";
        case 4:
            return "img_ingame_item_4";
        case 5:
            return "img_ingame_item_3";
        case 6:
            return "R1_b5";
        case 7:
            return "T_b5";
        case 8:
            return "UFO";
        case 18:
            return "icon_life";
        case 19:
        case 20:
        case 21:
            return "icon_unlimited_life";
        case 1000:
            return "ui_icon_coin";
        case 1001:
            return "ui_icon_jewel";
        case 1002:
            return "ui_icon_battery";
        default:
            return "img_ingame_item_1";
    }
}

std::string RewardCountText(int32_t id, int32_t count) {
    // The count of id 19 is a time in seconds, shown in whole units: 1800 gives "30m" and 7200
    // gives "2h". Other ids show a plain count.
    if (id == 19)
        return count >= 3600 ? std::to_string(count / 3600) + "h" : std::to_string(count / 60) + "m";
    return "x" + std::to_string(count);
}

// Covers the same ids that RewardIconName draws with a life icon; the reward box passes the answer
// on to the icon flight.
bool IsHeartItem(int32_t id) {
    return id >= 18 && id <= 21;
}

// Counts of 2, 0 and 5 in the first three places, with the rest empty, give {0, 2}.
std::vector<int32_t> FilledPlaces(const LeagueRewardInfo& bundle) {
    std::vector<int32_t> filled;
    const auto places = Places(bundle);
    for (int32_t k = 0; k < kRewardPlaces; ++k)
        if (places[k].count > 0)
            filled.push_back(k);
    return filled;
}

RewardSummary SummarizeReward(const LeagueRewardInfo* bundle) {
    RewardSummary summary;
    if (bundle) {
        for (const RewardPlace& place : Places(*bundle)) {
            if (place.count == 0)
                continue;
            // Set even for ids without a label, such as 1000, so a bundle can count as a reward
            // while its text is still "N/A".
            summary.isReward = true;
            const char* label = nullptr;
            int32_t number = place.count;
            switch (place.id) {
                case 2:
                    label = "Hammer+";
                    break;
                case 3:
                    label = "Drill+";
                    break;
                case 4:
                    label = "Vacuum+";
                    break;
                case 5:
                    label = "Bomb+";
                    break;
                case 6:
                    label = "Rocket+";
                    break;
                case 7:
                    label = "TNT+";
                    break;
                case 8:
                    label = "MirrorBall+";
                    break;
                case 18:
                    label = "Life+";
                    break;
                case 19:
                    label = "UnlimitLife+";
                    number = place.count / 60;
                    break;
                default:
                    break;
            }
            // Each entry keeps its trailing comma: two of id 3 and 3600 s of id 19 give
            // "Drill+2,UnlimitLife+60,".
            if (label)
                summary.text += label + std::to_string(number) + ",";
        }
    }
    if (summary.text.empty())
        summary.text = "N/A";
    return summary;
}

int32_t DiffExRank(int32_t lastRank, int32_t myInfoIndex) {
    // No earlier rank, or an unchanged one, gives 0. lastRank is 1-based and the index 0-based, so
    // lastRank 3 with index 2 is no change.
    if (lastRank <= 0 || lastRank == myInfoIndex + 1)
        return 0;
    return myInfoIndex + 1 < lastRank ? lastRank + 1 - myInfoIndex : lastRank + myInfoIndex + 1;
}

}  // namespace LeagueViewRules

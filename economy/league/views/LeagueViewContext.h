#pragma once
// What the league's ranking popup, result popup and reward box use of the rest of the game,
// handed to each popup when its template makes it: the current league, the player's id, the
// popups they open next, the grant of the claimed reward and the icon flight, the analytics
// reports and the sounds. `Game()` is the running game's; a test builds its own and makes the
// popups with it, so no view looks anything up on its own.
//
//   auto context = LeagueViewContext::Game();
//   PopupLeagueRanking::Build(root, context);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class LeagueInfo;

struct LeagueViewContext {
    // The current league (ContentsData's), or null.
    std::function<LeagueInfo*()> league;
    // The player's server id as text ("" without a user record).
    std::function<std::string()> playerId;
    // The season pass gives the player the VIP picture frame.
    std::function<bool()> isVipFrame;
    // Reads and clears the flag that a ranking request joined the player and the attendance
    // event is still to be reported.
    std::function<bool()> takeJoinAppevent;
    // Shows a popup slot queued behind the showing popup, with the dark background.
    std::function<void(const std::string& slot)> showPopup;
    std::function<void()> clearAllPopups;
    // A level may be started from the ranking's continue: a league runs, the last level is not
    // cleared and a life can be spent.
    std::function<bool()> canStartLevel;
    std::function<void()> showLevelStartPopup;
    // Grants the claimed result's reward unless it was granted already; answers whether it did.
    std::function<bool()> grantReward;
    // Flies the reward icons (world position, sprite, life reward) and grants when they land.
    std::function<void(const std::vector<engine::Vector3>& positions,
                       const std::vector<std::string>& pictures, const std::vector<bool>& isLife)>
        showItemFX;
    std::function<void(int32_t leagueType, int32_t memberCount, int32_t point, int32_t rank)> reportAttend;
    std::function<void(int32_t result, int32_t rank, const std::string& rewardStr)> reportReward;
    // Asks for a member's social picture; the completion gets its bytes.
    std::function<void(const std::string& fbUid, std::function<void(const std::vector<uint8_t>&)>)>
        requestPicture;
    std::function<void(const std::string& sound)> playSound;

    static std::shared_ptr<LeagueViewContext> Game();
};

/*
 * Steps the game to the lobby and prints a line for each league state it meets there. Run polls
 * the world after every step, with flags that let the level, info, invitation and result lines
 * print once each. Once the lobby has had time to settle it clears the popups and requests the
 * ranking, and a later frame prints the reply and ends the run. The text helpers only read league
 * data and leave the null checks to Run.
 */
#include "debug/LeagueRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/records/GameOptionInfo.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "economy/league/LeagueSystem.h"
#include "economy/live/ContentsData.h"
#include "engine/core/World.h"
#include "framework/popups/PopupBase.h"
#include "framework/popups/PopupManager.h"
#include "meta/lobby/LobbyScene.h"

namespace {

void Line(const std::string& text) {
    std::printf("league %s\n", text.c_str());
    // Flushed line by line, so a reader on a pipe sees each step as it happens.
    std::fflush(stdout);
}

std::string Info(const LeagueInfo& league) {
    const auto& d = league.Data();
    return "info remain " + std::to_string(league.GetLeagueRemainSeconds()) + " joined " +
           std::to_string(d.joined) + " join_available " + std::to_string(d.join_available) + " points " +
           std::to_string(league.myLeaguePoint) + " reward_available " + std::to_string(d.reward_available) +
           " max_grade " + std::to_string(league.GetLeagueMaxGrade());
}

// Needs leagueRankData to be set. The rank is the position in the list plus one, so the entry at
// index 6 prints as rank 7; a player who is not in the list gives "me none".
std::string Ranking(const LeagueInfo& league) {
    const auto& rank = *league.leagueRankData;
    std::string me = " me none";
    const std::string id = DataManager::GetTVUID();
    for (size_t i = 0; i < rank.rankInfo.size(); ++i)
        if (std::to_string(rank.rankInfo[i].tv_uid) == id)
            me = " me rank " + std::to_string(i + 1) + " points " +
                 std::to_string(rank.rankInfo[i].league_point) + " tier " +
                 std::to_string(rank.rankInfo[i].league_type);
    return "ranking members " + std::to_string(rank.rankInfo.size()) + me;
}

// Needs leagueRewardData to be set. Reward places with a count of 0 or less are skipped: 1000 with
// count 500, 1001 with count 5 and five empty places give "1000x500 1001x5". "none" stands only
// for a missing reward record.
std::string Result(const LeagueInfo& league) {
    const auto& result = *league.leagueRewardData;
    std::string text = "result raise " + std::to_string(result.result_raise) + " reward";
    if (const auto& b = result.myRewardInfo) {
        const std::pair<int32_t, int32_t> places[] = {
            {b->reward_1, b->reward_1_num}, {b->reward_2, b->reward_2_num}, {b->reward_3, b->reward_3_num},
            {b->reward_4, b->reward_4_num}, {b->reward_5, b->reward_5_num}, {b->reward_6, b->reward_6_num},
            {b->reward_7, b->reward_7_num}};
        for (const auto& [id, count] : places)
            if (count > 0)
                text += " " + std::to_string(id) + "x" + std::to_string(count);
    } else {
        text += " none";
    }
    return text;
}

}  // namespace

// The budget counts every frame from the start, login included. Leaving the loop, by the budget or
// by a quit request, answers 1.
int LeagueRun::Run(engine::World& world, int64_t frameBudget) {
    HeadlessDriverStart start(world);
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressedStart = false, inLobbyOnce = false, sawInfo = false, sawInvitation = false, pressed = false,
         sawResult = false;
    int64_t lobbyFrames = 0;
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        start.headless.Step(1);
        // The clock runs free of real time, so each frame also gives the HTTP client a chance to
        // receive replies.
        start.http->WaitForActivity(1);
        SceneWalk::PressLoginStart(world, pressedStart, [&](engine::Vector2 p) { start.headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName) && LobbyScene::Find();
        if (!inLobby)
            continue;
        // Counts only frames spent settled in the lobby; frames on the way there or in another
        // scene do not bring the button press closer.
        ++lobbyFrames;
        if (!inLobbyOnce) {
            inLobbyOnce = true;
            Line("level " + std::to_string(DataManager::MyInfo().current_game_level));
        }
        ContentsData* live = ContentsData::Instance();
        LeagueInfo* league = live ? live->LeagueInfo() : nullptr;
        if (league && !sawInfo) {
            sawInfo = true;
            Line(Info(*league));
        }
        auto* popups = VexaFramework::Popup::PopupManager::Instance();
        VexaFramework::Popup::PopupBase* top = popups ? popups->currentPopup() : nullptr;
        if (top && top->PopupClassName() == "PopupLeagueInfo" && !sawInvitation) {
            sawInvitation = true;
            Line("invitation");
        }
        // A result is printed on whichever lobby frame it first appears, before or after the
        // button, as long as the run has not ended.
        if (league && league->leagueRewardData && !sawResult) {
            sawResult = true;
            Line(Result(*league));
        }
        // Ranking data that was there before the button press is not reported yet. As this test
        // stands above the press, the ranking line comes at the earliest one frame after "button".
        if (league && league->leagueRankData && pressed) {
            Line(Ranking(*league));
            return 0;
        }
        // The lobby settles (its entry popups, the league's reply) before the button is pressed.
        if (!pressed && lobbyFrames > 600) {
            // Reached first on lobby frame 601. Without a running league there is nothing to
            // press, which counts as success; the line tells a level that is too low from a league
            // that is not running.
            if (!(live && live->IsLeagueOnGoing())) {
                Line(DataManager::MyInfo().current_game_level < GameOptionInfo::league_start_level
                         ? "none below level " + std::to_string(GameOptionInfo::league_start_level)
                         : "none running");
                return 0;
            }
            pressed = true;
            Line("button");
            popups->ClearAll();
            // Joined or not, the ranking shows the room (the button shows the invitation first).
            if (LeagueSystem* system = LeagueSystem::Instance())
                system->Net_LeagueRanking(nullptr);
        }
    }
    std::fprintf(stderr, "nestwell: --league: the frame budget ran out\n");
    return 1;
}

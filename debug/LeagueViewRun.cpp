/*
 * Walks through the league's ranking or result view in a running lobby and prints its contents.
 * Work advances by stepping the driver until a flag is set, a popup is on top or game time runs
 * out; server callbacks only store their answer in locals that the waiting loop reads. RunOnScene
 * first gives the lobby a chance to show a result by itself, then refreshes the league and
 * branches on the mode. Both ways to a result popup end in ShowResult, and a failure prints its
 * reason and returns 1.
 */
#include "debug/LeagueViewRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "data/DataManager.h"
#include "debug/TopPopup.h"
#include "economy/LifeSystem.h"
#include "economy/league/LeagueSystem.h"
#include "economy/league/views/LeagueRewardFx.h"
#include "economy/league/views/LeagueViewRules.h"
#include "economy/league/views/PopupLeagueRanking.h"
#include "economy/league/views/PopupLeagueReward.h"
#include "economy/live/ContentsData.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "framework/popups/PopupManager.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;
using VexaFramework::Popup::PopupManager;

namespace {

// Keeps the game running for a fixed span of unscaled game time, for animations that offer no
// condition to wait on.
void Run(ScreenDriver& driver, double seconds) {
    const double end = engine::Time::unscaledTime() + seconds;
    while (engine::Time::unscaledTime() < end) {
        driver.step();
        driver.wait();
    }
}

// Runs until `done` holds or `seconds` of game time have passed; whether it held.
template <class F>
bool RunUntil(ScreenDriver& driver, double seconds, F done) {
    const double end = engine::Time::unscaledTime() + seconds;
    // The condition is tested before the first step and again after the last one, so something
    // that already holds costs no frame and something that comes true on the final step still
    // counts.
    while (!done()) {
        if (engine::Time::unscaledTime() >= end)
            return false;
        driver.step();
        driver.wait();
    }
    return true;
}

int Fail(const char* why) {
    std::fprintf(stderr, "nestwell: --league-view: %s\n", why);
    return 1;
}

// Saves the screen and answers whether that worked. An empty file name means no picture was asked
// for and counts as success.
bool Shoot(engine::World& world, ScreenDriver& driver, const std::string& file) {
    if (file.empty())
        return true;
    std::optional<std::string> result;
    world.GetService<engine::RenderSystem>()->CaptureScreen(
        file, [&result](const std::string& error) { result = error; });
    // The capture completes while frames are drawn, so up to three are stepped. No answer by then
    // is a failure, and so is a non-empty error text; an empty text means the file was written.
    for (int i = 0; i < 3 && !result && !world.quitRequested(); ++i) driver.step();
    if (!result || !result->empty()) {
        std::fprintf(stderr, "nestwell: %s\n",
                     result ? result->c_str() : "the screen was not drawn; no screenshot");
        return false;
    }
    std::printf("screenshot %s\n", file.c_str());
    return true;
}

// Turns "out/league.png" into "out/league-box.png". An empty name stays empty, so Shoot skips the
// second picture as well.
std::string BoxShot(const std::string& file) {
    if (file.empty())
        return file;
    std::filesystem::path p(file);
    return (p.parent_path() / (p.stem().string() + "-box" + p.extension().string())).string();
}

// The caller passes the move because the two views take it from different fields: the ranking from
// the expected result, the final standing from the actual one.
template <class Member>
void PrintMember(int32_t rank, const Member& m, int32_t move, const std::string& me) {
    std::printf("rank %d id %d name %s points %d tier %d move %d%s\n", rank, m.tv_uid,
                LeagueViewRules::DisplayName(m).c_str(), m.league_point, m.league_type, move,
                LeagueViewRules::IsPlayer(m.tv_uid, me) ? " (you)" : "");
}

// Printed before and after the reward is claimed, so the two lines can be compared. Without a life
// system the life values read 0, and a negative unlimited time is shown as 0.
void PrintStock() {
    const UserInfo& me = DataManager::MyInfo();
    std::string line = "items";
    for (const auto& item : me.myItemList)
        line += " " + std::to_string(item.iid) + "x" + std::to_string(item.item_cnt);
    LifeSystem* lives = LifeSystem::Instance();
    std::printf("%s lives %d unlimited %d coins %d\n", line.c_str(), lives ? lives->CurrentLifeCount() : 0,
                lives ? std::max(lives->UnlimitedLifeTimeLeft(), 0) : 0, me.GetCoin());
}

// Declared ahead because RunOnScene calls it; the definition at the end of the file belongs to the
// same unnamed namespace.
int ShowResult(engine::World& world, ScreenDriver& driver, LeagueSystem& service, PopupLeagueReward& result,
               const std::string& me, const std::string& screenshot);

}  // namespace

int LeagueViewRun::RunOnScene(engine::World& world, ScreenDriver& driver, const std::string& mode,
                              const std::string& screenshot) {
    Run(driver, TapDriver::kSettleSeconds);
    LeagueSystem* service = LeagueSystem::Instance();
    const std::string me = DataManager::GetTVUID();
    // The lobby claims an ended season's result by itself once it is ready: that result popup is
    // the one to look at.
    PopupLeagueReward* result = nullptr;
    // Stores the popup as a side effect, so `result` is valid once a wait on this condition has
    // succeeded.
    auto resultShown = [&] {
        result = TopPopupAs<PopupLeagueReward>();
        return result != nullptr;
    };
    // If the lobby shows no result in time, the run goes on and claims one itself further down.
    if (mode == "result" && RunUntil(driver, TapDriver::kEntryPopupSeconds, resultShown))
        return ShowResult(world, driver, *service, *result, me, screenshot);
    // Entry popups left open would stay on top and hide the popup that the waits below look for.
    PopupManager::Instance()->ClearAll();
    bool answered = false;
    std::optional<VexaFramework::Network::LeagueInfoData> info;
    NetworkMessageFunctions::Net_League_Info(
        [&](const std::optional<VexaFramework::Network::LeagueInfoData>& r) {
            info = r;
            // Set for an empty reply too, so a server without a league fails at once instead of
            // after the full 30 seconds.
            answered = true;
        });
    if (!RunUntil(driver, 30, [&] { return answered; }) || !info)
        return Fail("the server sent no league");
    // The fresh reply goes into the league system before LeagueInfo is read for the views.
    service->InitLeagueSystem(info);
    LeagueInfo* league = ContentsData::Instance()->LeagueInfo();
    std::printf("league joined %d join_available %d reward_available %d remain %d points %d\n", info->joined,
                info->join_available, info->reward_available, info->remain_time, info->league_point);

    if (mode == "ranking") {
        // The flag is still true from the league request; without this reset the next wait would
        // end before the ranking arrived.
        answered = false;
        bool ok = false;
        NetworkMessageFunctions::Net_League_Rank([&](bool r) {
            ok = r;
            answered = true;
        });
        if (!RunUntil(driver, 30, [&] { return answered; }) || !ok || !league || !league->leagueRankData)
            return Fail("the server has no room for the player (win a level from 26 on to join)");
        PopupManager::Instance()->ShowPopup(PopupLeagueRanking::NAME, true, false, false, nullptr, true);
        PopupLeagueRanking* popup = nullptr;
        if (!RunUntil(driver, 5, [&] {
                popup = TopPopupAs<PopupLeagueRanking>();
                return popup != nullptr;
            }))
            return Fail("the ranking popup did not open");
        // Gives the popup 4 seconds on show before its rows are read and the picture is taken.
        Run(driver, 4);
        for (size_t i = 0; i < popup->members().size(); ++i) {
            const auto& m = popup->members()[i];
            PrintMember(static_cast<int32_t>(i) + 1, m, m.expected_league_result, me);
        }
        // myInfoIndex counts from 0, so index 6 prints as rank 7. "closable" is 1 once the popup's
        // effect flag is off.
        std::printf("ranking shown: %zu members, your rank %d, time %s, closable %d\n",
                    popup->members().size(), popup->myInfoIndex + 1, popup->timeText->text().c_str(),
                    !popup->isShowFx);
        return Shoot(world, driver, screenshot) ? 0 : 1;
    }

    // Any other mode gets this far, so it fails only after the league line has been printed.
    if (mode != "result")
        return Fail("the view is ranking or result");
    answered = false;
    bool claimed = false;
    service->Net_RequestReward([&](bool ok) {
        claimed = ok;
        answered = true;
    });
    if (!RunUntil(driver, 30, [&] { return answered; }) || !claimed || !league || !league->leagueRewardData)
        return Fail("the server has no result for the player (the season must have ended)");
    service->ShowLeagueReward();
    // A successful claim only stores the data; the popup opens through ShowLeagueReward and is
    // waited for like any other.
    if (!RunUntil(driver, 5, resultShown))
        return Fail("the result popup did not open");
    return ShowResult(world, driver, *service, *result, me, screenshot);
}

namespace {

// Takes an open result popup to its end: standing and stock, first picture, close, then reward
// box, second picture and claim. The order matters, since the first stock line has to come before
// the grant and the first picture before the popup closes.
int ShowResult(engine::World& world, ScreenDriver& driver, LeagueSystem& service, PopupLeagueReward& result,
               const std::string& me, const std::string& screenshot) {
    LeagueInfo* league = ContentsData::Instance()->LeagueInfo();
    if (!league || !league->leagueRewardData)
        return Fail("the result popup has no result");
    Run(driver, 1.5);
    const auto& standing = *league->leagueRewardData;
    for (size_t i = 0; i < standing.rankInfo.size(); ++i)
        PrintMember(static_cast<int32_t>(i) + 1, standing.rankInfo[i], standing.rankInfo[i].league_result,
                    me);
    std::printf("result rank %d reward %s\n", result.myRank(), result.rewardStr.c_str());
    PrintStock();
    if (!Shoot(world, driver, screenshot))
        return 1;
    // Read before CloseReward, after which the result popup is no longer touched.
    const bool withBox = result.isReward;
    result.CloseReward();
    if (!withBox) {
        std::printf("no reward: the tier popup follows\n");
        return 0;
    }
    LeagueRewardFx* box = nullptr;
    if (!RunUntil(driver, 5, [&] {
            box = TopPopupAs<LeagueRewardFx>();
            return box != nullptr;
        }))
        return Fail("the reward box did not open");
    // The box gets time to arrive before the first press opens it, and again before the picture;
    // the second press claims what is inside.
    Run(driver, 3.5);
    box->ClaimButton();
    Run(driver, 2.8);
    if (!Shoot(world, driver, BoxShot(screenshot)))
        return 1;
    std::printf("box opened: %d rewards\n", box->rewardCount);
    box->ClaimButton();
    // Lets the claim play out, so the granted flag and the second stock line show the state after
    // it.
    Run(driver, 3);
    std::printf("granted %d\n", service.IsLeagueRewardGranted());
    PrintStock();
    return 0;
}

}  // namespace

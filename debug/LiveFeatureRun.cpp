/*
 * Plays the game headless from the login into the lobby, prints the party time and piggy bank
 * state once, then spins the lucky wheel through its own popup. One loop advances a frame at a
 * time and skips the rest of its body until enough settled lobby frames have passed. After that
 * the spinning flag splits the work into waiting for a spin to end and starting the next one. A
 * spin's result is printed before the count is checked, so the last one is reported before the run
 * answers 0.
 */
#include "debug/LiveFeatureRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "economy/live/ContentsData.h"
#include "economy/spin/LuckySpin.h"
#include "economy/spin/PopUpSpin.h"
#include "economy/spin/UILobbyBtnSpin.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"
#include "meta/lobby/LobbyScene.h"

namespace {

// Without party data the step and lost values print as 0.
void PrintState() {
    ContentsData* live = ContentsData::Instance();
    const auto& party = live->PartyTimeDataOnLogin;
    std::printf("party_time on %d step %d remain %d lost %d\n", live->IsPartyTimeAvailable() ? 1 : 0,
                party ? party->oneClearStep : 0,
                static_cast<int>(VexaFramework::TimeManager::getRemainTime("PartyTimeRemainTime")),
                party ? party->LastStepJustBeforeLoss : 0);
    const PiggyBankInfo& piggy = live->PiggyBankInfo();
    std::printf("piggy on %d usable %d saved %d/%d each %d product %s\n", piggy.IsOnPiggy() ? 1 : 0,
                piggy.CanUsePiggy() ? 1 : 0, piggy.piggyBankData.piggySavedCoin,
                piggy.piggyBankData.piggyNeedCoin, piggy.piggyBankData.piggyEachCoin,
                piggy.ProductId().c_str());
    std::fflush(stdout);
}

}  // namespace

int LiveFeatureRun::Run(engine::World& world, int32_t spins, int64_t frameBudget) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    bool printed = false;
    int64_t lobbyFrames = 0;
    int32_t done = 0;
    bool spinning = false;
    int32_t batteriesBefore = 0;
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        headless.Step(1);
        start.http->WaitForActivity(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName) && LobbyScene::Find();
        // Two seconds of lobby for its entry requests and popups.
        if (!inLobby || ++lobbyFrames < 120)
            continue;
        // Reached first on the 120th lobby frame counted. Popups that came up on entry are cleared
        // here, before the wheel's own popup is asked for.
        if (!printed) {
            PrintState();
            printed = true;
            VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        }
        PopUpSpin* popup = world.FindObjectOfType<PopUpSpin>();
        // A spin counts as over when the popup exists, allows spinning again and its wheel stands
        // still. An empty lastPrize at that point is reported as a spin not made.
        if (spinning) {
            if (!popup || !popup->CanUseSpin.Value() || popup->_spin->IsSpinning())
                continue;
            spinning = false;
            const UserInfo& me = DataManager::MyInfo();
            if (popup->lastPrize)
                std::printf("spin %d sid %d prize %dx%d batteries %d coins %d jewels %d\n", done,
                            popup->lastPrize->sid, popup->lastPrize->iid, popup->lastPrize->cnt, me.battery,
                            me.GetCoin(), me.GetCash());
            else
                std::printf("spin %d not made batteries %d (before %d)\n", done, me.battery, batteriesBefore);
            std::fflush(stdout);
        }
        if (done == spins)
            return 0;
        // Opening is asked for again on every 30th lobby frame until the popup is found.
        if (!popup) {
            if (lobbyFrames % 30 == 0)
                UILobbyBtnSpin::OpenWithTable(false);
            continue;
        }
        if (!popup->CanUseSpin.Value() || lobbyFrames % 10 != 0)
            continue;
        // Counted before the battery check: with 2 spins asked for and one battery, the second
        // prints "spin 2 no battery" and the run still answers 0.
        ++done;
        // Emptied so that a spin without a prize cannot print the one before it.
        popup->lastPrize.reset();
        batteriesBefore = DataManager::MyInfo().battery;
        if (batteriesBefore < PopUpSpin::SpinBatteryPrice) {
            std::printf("spin %d no battery\n", done);
            std::fflush(stdout);
            VexaFramework::Popup::PopupManager::Instance()->ClearAll();
            return 0;
        }
        popup->OnBatterySpinClickHandler();
        spinning = true;
    }
    std::fprintf(stderr, "nestwell: --spin: the frame budget ran out\n");
    return 1;
}

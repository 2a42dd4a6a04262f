#pragma once
// The level flow's world: the level suite's board world on a scripted server, a popup library,
// a player at level 5 with 100 coins, 60 jewels and 3 of 5 lives on a manual Unix clock, and a
// clear-coin table (basic 40 / 80, 2 coins a move, version 7).
#include <functional>
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/popups/PopUpIngameMoveRewardAD.h"
#include "level/popups/PopUpLevelFailSlide.h"
#include "level/popups/PopUpLevelRestart.h"
#include "level/popups/PopUpLevelSuccess.h"
#include "level/popups/PopUpPartyTimeBuyMove.h"
#include "tests/support/ScriptedServer.h"

namespace levelplay {

using testsupport::ScriptedServer;

class LevelFlowFixture : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        server.Install("level-end");
        VexaFramework::Popup::PopupLibrary::Build();
        UserInfoContainer& player = DataManager::UserInfo();
        GameOptionInfo::MaxLevel() = 1000;
        player.myInfo.current_game_level = 5;
        player.myInfo.coin = 100;
        player.myInfo.cash = 60;
        DataManager::StatisticInfo() = UserStatisticInfo{};
        player.lifeData = LifeInfo{3, 900, -1, now};
        LifeSystem::Instance()->clock = [this] { return now; };
        LifeSystem::Instance()->Init(player.lifeData);
        GameResultCalcTable& table = DataManager::GameInfo().gameResultCalcTable;
        table.basicClearCoin = {40, 80};
        table.remainMoveValueList = {0, 2};
        table.remainSpecialBlocks = {10, 10, 8, 20};
        table.SetVersion(7);
        store = NestwellGlobalDataStorage::Instance();
        store->levelEndAnswerCount = 0;
    }
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        GameOptionInfo::MaxLevel() = 0;
        LevelPlayFixture::TearDown();
    }

    // A level of 10 moves whose goals are all reached now: the result check wins it.
    void Win() {
        Start(Record(PlainRows(), 10, "b1_3"));
        scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
        scene.storage->collectGoals.Set("b1", 0);
        scene.result->execute({});
    }
    // Goals open and no moves left: the loss road begins.
    void RunOutOfMoves() {
        Start(Record(PlainRows(), 1, "b1_3"));
        scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
        scene.storage->DecreaseMoveCount();
        scene.result->execute({});
    }
    // The same, with `decide` running the result check (or holding it back) in place of it.
    void RunOutOfMovesWhile(const std::function<void()>& decide) {
        Start(Record(PlainRows(), 1, "b1_3"));
        scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
        scene.storage->DecreaseMoveCount();
        decide();
    }
    ScriptedServer::Request* WaitFor(const std::string& path) {
        ScriptedServer::Request* found = nullptr;
        RunUntil([&] { return (found = server.Find(path)) != nullptr; }, 120);
        return found;
    }
    bool Answered(int count = 1) {
        return RunUntil([&] { return store->levelEndAnswerCount >= count; }, 120);
    }
    // The popup of class T once it is the current popup and takes taps.
    template <class T>
    T* Shown(int frames = 180) {
        T* shown = nullptr;
        RunUntil(
            [&] {
                auto* current =
                    dynamic_cast<T*>(VexaFramework::Popup::PopupManager::Instance()->currentPopup());
                shown = current && current->IsAnswerable() ? current : nullptr;
                return shown != nullptr;
            },
            frames);
        return shown;
    }
    // The success popup once its buttons have come.
    PopUpLevelSuccess* SuccessShown() {
        PopUpLevelSuccess* popup = scene.result->popUpLevelSuccess;
        return RunUntil([&] { return popup && popup->IsAnswerable(); }, 400) ? popup : nullptr;
    }

    ScriptedServer server;
    NestwellGlobalDataStorage* store = nullptr;
    std::vector<CURRENT_LEVEL_RESULT> announced;
    int64_t now = 1800000000;
};

}  // namespace levelplay

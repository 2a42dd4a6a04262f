#pragma once
// The world of the lobby's screens: a manual clock, a popup library and the scripted server, a
// player with 1000 coins, 60 jewels and 3 batteries at level 5, the lives service on a manual
// Unix clock, the localisation tables, and a canvas on which a test builds the top bar and the
// main screen. Popups the screens open for other features are test stand-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "tests/support/ScriptedServer.h"

namespace lobbyui_test {

class StandInPopup : public DefaultPopup {};

inline void BuildStandIn(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->SetAnchors({0, 0}, {1, 1});
    auto* popup = root.AddComponent<StandInPopup>();
    popup->startPos = {0, -1000, 0};
}

class LobbyScreensWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        VexaFramework::TimeManager::RemoveAll();
        BackButtonHandler::ClearQuittingForNewRun();
        server.Install("lobbyui");
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        for (const char* name : {"PopUpConnectionLost", "PopupSale", "PopUpJewelStore", "PopUpProfile"})
            engine::World::RegisterTemplate(name, BuildStandIn);
        VexaFramework::Popup::PopupLibrary::Build();

        UserInfoContainer& player = DataManager::UserInfo();
        player = UserInfoContainer{};
        player.myInfo.current_game_level = 5;
        player.myInfo.coin = 1000;
        player.myInfo.cash = 60;
        player.myInfo.battery = 3;
        player.lifeData = LifeInfo{3, 900, -1, now};
        DataManager::StatisticInfo() = UserStatisticInfo{};
        DataManager::GameInfo() = GameInfoContainer{};
        DataManager::EpisodeProgress() = EpisodeProgressContainer{};
        GameOptionInfo::ResetToDefaults();
        GameOptionInfo::MaxLevel() = 1000;
        PaymentManager::Instance()->storeRoad = {};
        LifeSystem::Instance()->clock = [this] { return now; };
        LifeSystem::Instance()->Init(player.lifeData);

        canvas = engine::GameObject::Create("Canvas");
        engine::RectTransform::Ensure(canvas);
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
    }
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::TimeManager::RemoveAll();
        PaymentManager::Instance()->storeRoad = {};
        GameOptionInfo::ResetToDefaults();
        engine::Reachability::SetReachable(true);
    }

    UITopUIGroupInfo* BuildTopBar() { return UITopUIGroupInfo::Build(*canvas); }
    // The lobby's screen with its top bar, as the lobby scene builds them.
    UILobbyMain* BuildMain() {
        UILobbyMain* main = UILobbyMain::Build(*canvas, nullptr);
        main->SetTopBar(BuildTopBar());
        Step(2);
        return main;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }

    VexaFramework::Popup::PopupBase* Current() {
        return VexaFramework::Popup::PopupManager::Instance()->currentPopup();
    }
    std::string CurrentName() {
        VexaFramework::Popup::PopupBase* popup = Current();
        return popup ? popup->gameObject()->name() : "";
    }
    // The active components of type T in the scene (pooled effects go inactive when recycled).
    template <class T>
    size_t Live() {
        return world.FindObjectsOfType<T>().size();
    }
    size_t Requests(const std::string& path) {
        size_t n = 0;
        for (auto& r : server.requests)
            if (r.Path() == path)
                ++n;
        return n;
    }

    engine::ManualClock clock;
    engine::World world{&clock};
    testsupport::ScriptedServer server;
    engine::GameObject* canvas = nullptr;
    int64_t now = 1'800'000'000;
};

}  // namespace lobbyui_test

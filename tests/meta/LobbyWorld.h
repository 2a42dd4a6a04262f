#pragma once
// The lobby's world: a manual clock, the scripted server and ad network, a popup library, a
// player at level 5 with 3 lives, 100 coins and 60 jewels in career episode 10012 (10011 cleared,
// 10021 reached), and test popups standing in for the popups of other screens under the names the
// lobby opens them by. `EnterLobby` loads the lobby scene and runs its entry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"
#include "framework/services/TimeManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/LobbyScene.h"
#include "platform/ScriptedAdProvider.h"
#include "services/GoogleMobileAdsManager.h"
#include "tests/support/ScriptedServer.h"

namespace lobby_test {

// Popups of other screens as the lobby meets them; each closes with its first button.
class LobbyTestPopup : public DefaultPopup {};
class PopUpEpisodeEnterEffect : public DefaultPopup {};

template <class P>
void BuildLobbyTestPopup(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->SetAnchors({0, 0}, {1, 1});
    engine::GameObject* buttonObject = engine::GameObject::Create("Button", &root);
    engine::RectTransform::Ensure(buttonObject);
    auto* popup = root.AddComponent<P>();
    popup->buttons.emplace_back(buttonObject->AddComponent<engine::Button>());
    popup->startPos = {0, -1000, 0};
}

inline EpisodeProgressInfo Episode(int32_t code, int32_t bought = 0) {
    EpisodeProgressInfo info;
    info.episodeCode = code;
    for (int32_t i = 0; i < bought; ++i) info.boughtSlotItems.push_back(code * 1000 + i);
    return info;
}

class LobbyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        VexaFramework::TimeManager::RemoveAll();
        BackButtonHandler::ClearQuittingForNewRun();
        server.Install("lobby");
        // Pictures and text tables ask a content server that refuses at once.
        DefineValues::SetS3URL("http://127.0.0.1:9/Plumvane_A/");
        engine::Preferences::Shared().DeleteAll();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        for (const char* name :
             {"PopUpConnectionLost", "PopupSale", "PopUpPartyTime", "PopUpPiggyBank", "PopUpBlackFriday",
              "CrossPromotionPopup", "PopUpRandomLevelStart", "PopUpEpisodeShare"})
            engine::World::RegisterTemplate(name, BuildLobbyTestPopup<LobbyTestPopup>);
        engine::World::RegisterTemplate("PopUpEpisodeEnterEffect",
                                        BuildLobbyTestPopup<PopUpEpisodeEnterEffect>);
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType) { logs.push_back(m); });

        UserInfoContainer& player = DataManager::UserInfo();
        player = UserInfoContainer{};
        player.myInfo.current_game_level = 5;
        player.myInfo.coin = 100;
        player.myInfo.cash = 60;
        player.lifeData = LifeInfo{3, 900, -1, now};
        DataManager::StatisticInfo() = UserStatisticInfo{};
        DataManager::GameInfo() = GameInfoContainer{};
        GameOptionInfo::ResetToDefaults();
        GameOptionInfo::MaxLevel() = 1000;
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        career = EpisodeProgressContainer{};
        career.episodeProgressInfo = {Episode(10011, 6), Episode(10012, 2), Episode(10021), Episode(10022)};
        career.currentEpisodeCode = 10012;
        career.lastEpisodeCode = 10021;
        DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::CAREER);
        DataManager::SetIsFirstLobbyOnThisSession(false);
        LifeSystem::Instance()->clock = [this] { return now; };
        LifeSystem::Instance()->Init(player.lifeData);
        store = NestwellGlobalDataStorage::Instance();
        store->canShowInterstitialAD = false;
        store->interstitialShowCount = 0;
        store->interstitial_ads = 0;

        auto made = std::make_unique<platform::ScriptedAdProvider>();
        ads = made.get();
        GoogleMobileAdsManager::Instance()->SetAdProvider(std::move(made));
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        Run(0.1f);
        LobbyScene::Register();
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::TimeManager::RemoveAll();
        GameOptionInfo::ResetToDefaults();
        engine::Reachability::SetReachable(true);
    }

    LobbyScene* EnterLobby() {
        world.LoadScene("_2_Lobby");
        Step(2);
        return LobbyScene::Find();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }

    VexaFramework::Popup::PopupBase* Current() {
        return VexaFramework::Popup::PopupManager::Instance()->currentPopup();
    }
    // The popup shown now, by the template name it was made from ("" when none).
    std::string CurrentName() {
        VexaFramework::Popup::PopupBase* popup = Current();
        return popup ? popup->gameObject()->name() : "";
    }
    // Closes the current popup as its button would and lets it play out.
    void CloseCurrent() {
        if (VexaFramework::Popup::PopupBase* popup = Current())
            popup->Close();
        Run(1.0f);
    }
    // Answers every request still waiting with a plain success.
    // Answers every request the lobby sends, also those queued behind the ones answered (the
    // network layer sends one at a time), until none waits.
    void AnswerPending() {
        for (int round = 0; round < 8; ++round) {
            bool answered = false;
            for (size_t i = 0; i < server.requests.size(); ++i)
                if (!server.requests[i].answered) {
                    server.Answer(server.requests[i], testsupport::ScriptedServer::Ok());
                    answered = true;
                }
            Step();
            if (!answered)
                break;
        }
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (auto& r : server.requests) out.push_back(r.Path());
        return out;
    }
    size_t Count(const std::string& path) {
        size_t n = 0;
        for (auto& r : server.requests)
            if (r.Path() == path)
                ++n;
        return n;
    }
    bool Logged(const std::string& text) {
        for (const std::string& line : logs)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    engine::ManualClock clock;
    engine::World world{&clock};
    testsupport::ScriptedServer server;
    platform::ScriptedAdProvider* ads = nullptr;
    NestwellGlobalDataStorage* store = nullptr;
    int64_t now = 1'800'000'000;
    std::vector<std::string> logs;
    VexaFramework::SharedLog::HandlerId logHandler{};
};

}  // namespace lobby_test

// Lobby screens built by hand around one context: the room reaches the top bar and main screen it
// was handed, a room handed another context reaches none of them, and what a context lacks is
// said once.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DecorationTestWorld.h"
#include "data/DataManager.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/select/UIEpisodeDataContainer.h"

namespace meta_test {
namespace {

class LobbyContextTest : public DecorationWorld {
protected:
    void SetUp() override {
        DecorationWorld::SetUp();
        warningHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Warning)
                    warnings.push_back(m);
            });
        // The current career room: every slot filled, so its capture button shows.
        EpisodeProgressInfo record;
        record.episodeCode = 10011;
        record.selectedSlotItems = {1, 2};
        DataManager::EpisodeProgress() = EpisodeProgressContainer{};
        DataManager::EpisodeProgress().episodeProgressInfo = {record};
        DataManager::EpisodeProgress().currentEpisodeCode = 10011;
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(warningHandler);
        DataManager::EpisodeProgress() = EpisodeProgressContainer{};
        DecorationWorld::TearDown();
    }
    size_t WarningCount(const std::string& fragment) {
        return static_cast<size_t>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(fragment) != std::string::npos;
        }));
    }
    static bool Shown(engine::Button* button) { return button && button->gameObject()->activeSelf(); }

    std::vector<std::string> warnings;
    VexaFramework::SharedLog::HandlerId warningHandler = 0;
};

TEST_F(LobbyContextTest, ARoomReachesTheScreensOfTheContextItWasHanded) {
    std::shared_ptr<LobbyContext> lobby = LobbyContext::Make();
    UILobbyMain* main = UILobbyMain::Build(*canvas, nullptr, lobby);
    UITopUIGroupInfo* bar = UITopUIGroupInfo::Build(*canvas, lobby);
    main->SetTopBar(bar);
    UIEpisodeDataContainer* room = UIEpisodeDataContainer::Build(*canvas, lobby);
    Frame();

    // The capture button follows the room's record.
    bar->setCaptureButtonActive(false);
    room->CheckScreenShotButtonActive();
    EXPECT_TRUE(Shown(bar->btnCapture.Get()));
    DataManager::EpisodeProgress().episodeProgressInfo[0].selectedSlotItems = {1, -1};
    room->CheckScreenShotButtonActive();
    EXPECT_FALSE(Shown(bar->btnCapture.Get()));

    // The all-slot view slides the main screen's bottom bar out and back.
    engine::RectTransform* bottom = main->bottomObjects.Get();
    room->View->OnShowAllProgressSlots();
    Run(1.f);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition().y, UILobbyMain::BottomHiddenY);
    room->View->OnCloseAllProgressSlots();
    Run(1.f);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition().y, 0.f);
    EXPECT_EQ(WarningCount("LobbyContext"), 0u);
}

TEST_F(LobbyContextTest, ARoomOfAnotherContextLeavesTheseScreensAloneAndSaysOnceWhatItLacks) {
    std::shared_ptr<LobbyContext> lobby = LobbyContext::Make();
    UITopUIGroupInfo* bar = UITopUIGroupInfo::Build(*canvas, lobby);
    UIEpisodeDataContainer* apart = UIEpisodeDataContainer::Build(*canvas);
    Frame();

    bar->setCaptureButtonActive(false);
    apart->CheckScreenShotButtonActive();
    apart->CheckScreenShotButtonActive();
    EXPECT_FALSE(Shown(bar->btnCapture.Get())) << "the bar is in the scene, but not in the room's lobby";
    EXPECT_EQ(WarningCount("no top bar"), 1u);
}

}  // namespace
}  // namespace meta_test

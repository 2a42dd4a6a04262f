// The league in a level: the start slide shows the level's points for try counts 1 to 5 only and
// only while a league runs, and notes the try count in the log at information level (it was an
// error line on every level start); the fail character needs a tried level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/SharedLog.h"
#include "level/popups/UILeagueLevelViews.h"

namespace {

// Checks when the league's points appear in a level: on the start slide and on the character of
// the fail popup. Each test builds its view on a fresh object in a world of its own, changes the
// league data and calls the view again, since the view follows new data only when asked. A log
// handler collects error messages during the test.
class LeagueLevelViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        LocalizationText::Init();
        // The player's data is static and outlives a test, so it is reset before the level is set.
        DataManager::MyInfo() = UserInfo{};
        DataManager::MyInfo().current_game_level = 30;
        // The handler captures this fixture, so it must be removed before the fixture goes;
        // TearDown does that first.
        handler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(handler);
        world.reset();
    }
    std::unique_ptr<engine::World> world;
    std::vector<std::string> errors;
    VexaFramework::SharedLog::HandlerId handler{};
};

TEST_F(LeagueLevelViewsTest, TheSlideShowsForTryCountsOneToFiveWhileALeagueRuns) {
    EXPECT_EQ(UIIngameLeagueSlide::SlideTrigger(3), "LeagueSlide3");
    // Values on both sides of the range, and a negative one, give an empty trigger name.
    for (int32_t t : {0, 6, -1}) EXPECT_EQ(UIIngameLeagueSlide::SlideTrigger(t), "") << t;
    UIIngameLeagueSlide* slide = UIIngameLeagueSlide::Build(*engine::GameObject::Create("Panel"));
    slide->ShowLeagueSlide(3, 40);
    EXPECT_FALSE(slide->LeagueSlideObject->activeSelf()) << "no league";
    ContentsData::Instance()->InitLeagueInfo({.remain_time = 3600, .joined = true});
    slide->ShowLeagueSlide(6, 40);
    EXPECT_FALSE(slide->LeagueSlideObject->activeSelf()) << "try count 6";
    slide->ShowLeagueSlide(3, 40);
    EXPECT_TRUE(slide->LeagueSlideObject->activeSelf());
    // Looks only for the number, as the words around it come from the localized text.
    EXPECT_NE(slide->leagueSlideText->text().find("40"), std::string::npos) << slide->leagueSlideText->text();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LeagueLevelViewsTest, TheFailCharacterShowsThePointsOfATriedLevelOnly) {
    LeagueInfo& league = ContentsData::Instance()->InitLeagueInfo({.remain_time = 3600, .joined = true});
    UILeaguePopupCharacter* character = UILeaguePopupCharacter::Build(*engine::GameObject::Create("Popup"));
    // The first argument is the try count: 0 hides the character although there are 25 points to
    // show.
    league.SetLevelStartInfo(0, 25);
    character->InitLeague();
    EXPECT_FALSE(character->gameObject()->activeSelf());
    league.SetLevelStartInfo(2, 25);
    character->InitLeague();
    EXPECT_TRUE(character->gameObject()->activeSelf());
    EXPECT_EQ(character->LeaguePointText->text(), "25");
}

}  // namespace

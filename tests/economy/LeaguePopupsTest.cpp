// The league's smaller views: the profile's picture mark for any stored number, the typed name kept
// out of the log, the tier moves' triggers with the out-of-range tiers skipped, and the local file
// names of other players' social pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/league/LeagueInfo.h"
#include "economy/league/LeagueServices.h"
#include "economy/league/popups/LeaguePopups.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "tests/economy/EconomyWorld.h"

namespace {

using Triggers = std::vector<std::pair<int32_t, std::string>>;

// A stored number from 0 up is its own mark, cut at 9, so 5000 gives 9. Minus one means no picture
// was chosen and takes the id's last digit less one, with 0 standing for ten: "4" gives 3, "90"
// gives 9. An empty id or one ending in a letter gives 0. Minus seven is not the unchosen value:
// it is clamped to 0, although the digit 5 would have given 4.
TEST(LeagueProfileTest, ThePictureMarkIsClampedAndTheDefaultFollowsTheIdsLastDigit) {
    struct Case {
        int32_t userPic;
        const char* id;
        int32_t mark;
    } cases[] = {
        {3, "123", 3}, {9, "1", 9},  {10, "1", 9}, {5000, "1", 9}, {-1, "4", 3},
        {-1, "90", 9}, {-1, "1", 0}, {-1, "", 0},  {-1, "12a", 0}, {-7, "5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupLeagueProfile::SelectedMark(c.userPic, c.id), c.mark) << c.userPic << " id " << c.id;
}

// Adds nothing to the economy world. The tests that build popups or use the preferences run on
// this fixture; those that call only static functions are plain tests.
class LeagueProfilePopupTest : public economy_test::EconomyWorld {};

TEST_F(LeagueProfilePopupTest, TheTypedNameIsSavedButNeverWrittenToTheLog) {
    std::vector<std::string> lines;
    // Collects messages of every type, where the world's own handler keeps only errors. It holds a
    // reference to the local list, so it has to be removed before this test returns.
    auto handler = VexaFramework::SharedLog::AddMessageHandler(
        [&](const std::string& m, const std::string&, VexaFramework::LogType) { lines.push_back(m); });
    auto context = std::make_shared<LeaguePopupContext>();
    context->playerName = [] { return std::string(); };
    context->playerPic = [] { return -1; };
    context->playerId = [] { return std::string("77"); };
    std::string savedName;
    // Differs both from the unchosen -1 and from the expected 4, so a save that did not run cannot
    // pass for one that did.
    int32_t savedPic = -2;
    // The completion callback is dropped, so the test looks only at what the popup asks to have
    // saved.
    context->saveProfile = [&](const std::string& name, int32_t pic, std::function<void(bool)>) {
        savedName = name;
        savedPic = pic;
    };
    engine::GameObject* root = engine::GameObject::Create("Profile");
    PopupLeagueProfile* popup = PopupLeagueProfile::Build(*root, context);
    popup->PopupCreated();
    EXPECT_TRUE(popup->SelectObject[6]->activeSelf()) << "id ending in 7, no picture chosen";
    // The two texts differ so that the saved name shows which one counts: the text at the end of
    // typing, not the one from the last change.
    popup->InputValueChange("Secret Sam");
    popup->InputValueEnd("Secret Samantha");
    popup->ClickPic(4);
    // A press out of range leaves the earlier choice of 4 standing. It is not clamped to 9 the way
    // a stored number is.
    popup->ClickPic(99);
    popup->SaveProfile();
    VexaFramework::SharedLog::RemoveMessageHandler(handler);
    EXPECT_EQ(savedName, "Secret Samantha");
    EXPECT_EQ(savedPic, 4) << "a picture that does not exist is not chosen";
    // Both typed texts contain this word, so one search covers the change as well as the end of
    // typing.
    for (const std::string& line : lines) EXPECT_EQ(line.find("Secret"), std::string::npos) << line;
}

// In ResultTriggers the first argument is the tier the move starts from: 2 with a move of 1
// triggers tier 3. In RankingTriggers it is the tier reached: 1 with a move of -1 turns tier 1 on
// and tier 2, the one left, off. A move of 0 yields a single idle pair on the tier itself.
TEST(LeagueTierPopupTest, TierMovesTriggerTheirTiersAndSkipTiersThatDoNotExist) {
    EXPECT_EQ(PopupLeagueTierInfo::ResultTriggers(2, 1), (Triggers{{3, "LeagueTier_Up"}}));
    EXPECT_EQ(PopupLeagueTierInfo::ResultTriggers(0, -1),
              (Triggers{{-1, "LeagueTier_On"}, {0, "LeagueTier_Off"}}));
    EXPECT_EQ(PopupLeagueTierInfo::ResultTriggers(4, 0), (Triggers{{4, "LeagueTier_IdleB"}}));
    EXPECT_EQ(PopupLeagueTierInfo::RankingTriggers(1, -1),
              (Triggers{{1, "LeagueTier_On"}, {2, "LeagueTier_Off"}}));
    EXPECT_EQ(PopupLeagueTierInfo::ResultKeys(1).first, "League_Result_TierUp_Title");
    // A move outside -1 to 1 falls back to the texts for staying in the tier.
    EXPECT_EQ(PopupLeagueTierInfo::ResultKeys(7).first, "League_Result_TierStay_Title");
}

TEST(LeaguePictureFileTest, OtherPlayersIdsNeverNameAFileOfTheirOwnMaking) {
    EXPECT_EQ(DataManager::PictureFileName("1234567890"), "1234567890") << "a decimal id keeps its digits";
    // Separators, a colon, dots, a space and an empty id all get a derived name. So does the last
    // entry: its 33 characters are all digits, but it is too long to be kept as it is.
    for (const char* unsafe : {"../../cacheUserInfo.dat", "/etc/passwd", "a:b", "..", "12 34", "", "x\\y",
                               "123456789012345678901234567890123"}) {
        const std::string name = DataManager::PictureFileName(unsafe);
        SCOPED_TRACE(unsafe);
        EXPECT_EQ(name.rfind("pic_", 0), 0u);
        // Four characters of prefix and sixteen hexadecimal digits, whatever the length of the id.
        EXPECT_EQ(name.size(), 20u);
        // The argument is a set of characters, not a pattern: it rules out dots, slashes and
        // colons anywhere in the name, while the check above fixes the prefix.
        EXPECT_EQ(name.find_first_not_of("pic_0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(DataManager::PictureFileName("fb.user"), DataManager::PictureFileName("fb.user")) << "stable";
    EXPECT_NE(DataManager::PictureFileName("fb.user"), DataManager::PictureFileName("fb.usel"));
}

TEST_F(LeagueProfilePopupTest, TheInvitationsContinueLeadsToTheProfileOnceOrToTheLevelStartWhenALifeAllows) {
    // The shown-once mark lives in the shared preferences. It is deleted at both ends so that
    // neither an earlier test nor this one decides the outcome of another.
    engine::Preferences::Shared().DeleteKey("ProfileTuto");
    LeagueInfo league(VexaFramework::Network::LeagueInfoData{.join_available = true, .remain_time = 600});
    auto context = std::make_shared<LeaguePopupContext>();
    std::string name;
    bool canStart = false;
    int levelStarts = 0;
    std::vector<std::string> shown;
    context->league = [&] { return &league; };
    context->playerName = [&] { return name; };
    context->isFacebookLoggedIn = [] { return false; };
    context->showPopup = [&](const std::string& slot) { shown.push_back(slot); };
    context->canStartGame = [&] { return canStart; };
    context->showLevelStartPopup = [&] { ++levelStarts; };
    // Each call builds a new popup over the same league and context, so what carries over between
    // calls is the league's tutorial state and the values captured here. The click comes before
    // the close, and the returned flag tells whether the level start was the chosen way.
    auto invitation = [&] {
        engine::GameObject* root = engine::GameObject::Create("Invitation");
        PopupLeagueInfo* popup = PopupLeagueInfo::Build(*root, context);
        popup->ClickContinue();
        popup->OnPopupClosed();
        return popup->isShowLevelStartPopup;
    };
    EXPECT_FALSE(invitation()) << "a player without a name picks one first";
    EXPECT_EQ(shown, std::vector<std::string>{"PopUpProfile"});
    EXPECT_TRUE(league.isNeetToShowTutorial);
    // Done by hand here, since the profile popup is only recorded and not built. The name is still
    // empty, so the next call shows that the mark alone is enough to go on.
    league.SetIsShowProfileTutorial();
    EXPECT_TRUE(invitation()) << "the profile's tutorial was shown: straight on";
    EXPECT_EQ(levelStarts, 0) << "no life, no level start";
    canStart = true;
    name = "Sam";
    EXPECT_TRUE(invitation());
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(shown.size(), 1u);
    engine::Preferences::Shared().DeleteKey("ProfileTuto");
}

}  // namespace

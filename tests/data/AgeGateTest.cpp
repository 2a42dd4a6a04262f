// The age gate: grades by age, the stored age growing with the years, the bounded input, and the
// question asked only once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "data/scenes/GoogleFamilyPolicyManager.h"
#include "data/scenes/GoogleFamilyPolicyPopup.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"

using namespace engine;

namespace {

// Checks how a stored age and the date of the answer become a grade, and how the popup fills that
// store. Tests run against an empty preference store in a temporary folder, so no answer leaks
// from one to the next. The grade test writes the two keys directly through Store and passes in
// the current time, while the popup test goes through the manager, types into the popup found in
// the World and reads the stored age back.
class AgeGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("nestwell-agegate-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The folder is set before the shared preferences are reset, so that preferences opened
        // afterwards belong to this test.
        Assets::SetPersistentDataPath(root);
        Preferences::ResetShared();
    }
    void TearDown() override {
        Preferences::ResetShared();
        Assets::ResetPaths();
        // With an error code the removal reports a failure instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The date is stored as text holding the clock's raw tick count since its epoch, so no time
    // zone or date format is involved.
    static void Store(int age, VexaFramework::DateTime when) {
        Preferences::Shared().SetInt(GoogleFamilyPolicyManager::GFPKey, age);
        Preferences::Shared().SetString(GoogleFamilyPolicyManager::GFPRegDataKey,
                                        std::to_string(when.time_since_epoch().count()));
    }
    std::filesystem::path root;
    World world;
};

TEST_F(AgeGateTest, GradesOfTheEnteredAgeAndOfTheYearsSince) {
    const VexaFramework::DateTime answered = VexaFramework::UtcNow();
    // A year counts as 365 days and only whole years are added: 12 plus 364 days is still 12, 365
    // days make 13, and 1460 days are four years, which make 16.
    struct Case {
        int entered;
        int daysLater;
        Enum_AgeGrade grade;
    } cases[] = {
        {12, 0, Enum_AgeGrade::Unter13},   {13, 0, Enum_AgeGrade::Teen},
        {15, 0, Enum_AgeGrade::Teen},      {16, 0, Enum_AgeGrade::MaturAudience},
        {12, 364, Enum_AgeGrade::Unter13}, {12, 365, Enum_AgeGrade::Teen},
        {12, 730, Enum_AgeGrade::Teen},    {12, 1460, Enum_AgeGrade::MaturAudience},
        {0, 0, Enum_AgeGrade::Unter13},    {-5, 0, Enum_AgeGrade::Unter13},  // clamped up to 0
    };
    // Nothing has been stored yet, so this has to run before the loop.
    EXPECT_EQ(GoogleFamilyPolicyManager::GetSavedAgeGrade(answered), Enum_AgeGrade::None);
    for (const Case& c : cases) {
        Store(c.entered, answered);
        EXPECT_EQ(GoogleFamilyPolicyManager::GetSavedAgeGrade(answered + std::chrono::days(c.daysLater)),
                  c.grade)
            << c.entered << " + " << c.daysLater << " days";
    }
    // A stored date that cannot be read adds nothing.
    Preferences::Shared().SetString(GoogleFamilyPolicyManager::GFPRegDataKey, "yesterday");
    EXPECT_EQ(GoogleFamilyPolicyManager::GetSavedAgeGrade(answered + std::chrono::days(3650)),
              Enum_AgeGrade::Unter13);
}

TEST_F(AgeGateTest, TheTypedTextKeepsAtMostThreeDigits) {
    // Non-digits are dropped first and the first three digits are kept, so "1a3" gives "13" and a
    // minus sign can never reach the age.
    struct Case {
        std::string typed, kept;
    } cases[] = {{"1a3", "13"}, {"", ""}, {"abc", ""}, {"99999999999999999999", "999"}, {"-12", "12"}};
    for (const Case& c : cases) EXPECT_EQ(GoogleFamilyPolicyPopup::FilterAgeText(c.typed), c.kept) << c.typed;
}

TEST_F(AgeGateTest, TheQuestionIsAskedOnceAndTheAnswerIsClampedAndKept) {
    // Collecting the grades in a list shows how often the callback ran as well as what it got.
    std::vector<Enum_AgeGrade> results;
    GoogleFamilyPolicyManager::CheckGoogleFamilyPolicy("studio", "app",
                                                       [&](Enum_AgeGrade g) { results.push_back(g); });
    auto* popup = world.FindObjectOfType<GoogleFamilyPolicyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->acceptShown());
    popup->OnClickAccept();  // nothing typed: stays open
    EXPECT_TRUE(results.empty());

    popup->OnAgeInputUpdate("999");
    EXPECT_TRUE(popup->acceptShown());
    popup->OnClickAccept();
    // The popup is looked up again after a frame has passed, which gives its removal time to take
    // effect.
    world.StepFrame(1.0 / 60);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], Enum_AgeGrade::MaturAudience);
    // 999 passes the three-digit filter, so the upper bound is applied on accepting, before the
    // age is stored.
    EXPECT_EQ(Preferences::Shared().GetInt(GoogleFamilyPolicyManager::GFPKey),
              GoogleFamilyPolicyManager::MaxAge);
    EXPECT_EQ(world.FindObjectOfType<GoogleFamilyPolicyPopup>(), nullptr);

    // Asked again: answered from the store at once, no popup.
    GoogleFamilyPolicyManager::CheckGoogleFamilyPolicy("studio", "app",
                                                       [&](Enum_AgeGrade g) { results.push_back(g); });
    // No frame is stepped before this check, so the second answer must arrive inside the call.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(world.FindObjectOfType<GoogleFamilyPolicyPopup>(), nullptr);
}

}  // namespace

// The small outside services: the decoration install events (no event without a name), cross
// promotion's places and its link (https and store addresses only), the daily reminders kept
// on the device across a quit, the review prompt and the share sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesWorld.h"
#include "data/DataManager.h"
#include "data/scenes/GoogleFamilyPolicyManager.h"
#include "data/scenes/GoogleFamilyPolicyPopup.h"
#include "engine/core/GameObject.h"
#include "engine/io/Assets.h"
#include "platform/LocalPushStandIn.h"
#include "platform/ScreenNotice.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "services/outside/CrossPromotion.h"
#include "services/outside/ExternalServices.h"
#include "services/outside/PopUpEpisodeShare.h"
#include "services/outside/ReviewPopup.h"
#include "services/outside/SaltmerePushMessages.h"
#include "services/outside/Vx_CrossPromotionPopup.h"

namespace services_test {
namespace {

using namespace Vx_CrossPromotion;

// Points the game's persistent data folder at a private folder for each test, since the banner
// image, the saved reminders and the shared captures are looked for there.
class OutsideServices : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("outside-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previousData = engine::Assets::PersistentDataPath();
        engine::Assets::SetPersistentDataPath(dir);
        // The popups are later shown by name, so their templates must be registered before a test
        // calls ShowPopup.
        ExternalServices::RegisterTemplates();
    }
    // The base class goes first, while its objects can still reach the private folder. The old
    // path is put back before the folder is deleted.
    void TearDown() override {
        ServicesWorld::TearDown();
        engine::Assets::SetPersistentDataPath(previousData);
        std::filesystem::remove_all(dir);
    }
    // A reply of the service with every place on, and both images stored.
    Vx_CrossPromotionBase& Promotion(const std::string& url = "https://play.example/store?id=sibling") {
        // Brings the promotion singleton to a ready state without a network: it feeds ReadResponse
        // a reply in the service's own format, then marks both images as present. A test can pass
        // another link to try how the popup treats it.
        Vx_CrossPromotionBase& promotion = *Vx_CrossPromotionBase::Instance();
        promotion.myAppKey = "vd";
        nlohmann::json reply = {{"success", true},
                                {"data",
                                 {{"show_lobby_icon_on", 1},
                                  {"show_life_zero_on", 1},
                                  {"show_fail_lobby_on", 1},
                                  {"url", url},
                                  {"banner_image", ""},
                                  {"icon_image", ""}}}};
        // This is EXPECT and not ASSERT because gtest's fatal assertions can be used only in
        // functions that return void.
        EXPECT_TRUE(promotion.ReadResponse(reply.dump()));
        promotion.conditionManager.SetConditionValue(CP_BannerImageReady | CP_IconImageReady);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the promotion is used.
        std::ofstream(dir / Vx_CrossPromotionBase::bannerImageFileName) << "png";
        return promotion;
    }

    std::filesystem::path dir;
    std::filesystem::path previousData;
};

TEST_F(OutsideServices, EachBoughtVariantSendsANamedInstallEventAndTheCompletion) {
    struct Case {
        int32_t index;
        std::vector<std::string> events;
    };
    // The index counts from 0 and the event's suffix from 1, so index 2 gives "_3". Indexes 3, 4
    // and -1 have no named event, and for them the completion is sent alone.
    const Case cases[] = {
        {0, {"Singular_Plumvane_Object_Complete_1", "Singular_Plumvane_Object_Complete"}},
        {2, {"Singular_Plumvane_Object_Complete_3", "Singular_Plumvane_Object_Complete"}},
        {3, {"Singular_Plumvane_Object_Complete"}},
        {4, {"Singular_Plumvane_Object_Complete"}},
        {-1, {"Singular_Plumvane_Object_Complete"}},
    };
    for (const Case& c : cases) {
        // Clearing the recorder for each case lets the whole list be compared, which also catches
        // extra events and a wrong order.
        recorder().Clear();
        ExternalServices::SendSlotInstallAppEvent(c.index);
        std::vector<std::string> names;
        for (const auto& e : recorder().events()) names.push_back(e.name);
        EXPECT_EQ(names, c.events) << "variant " << c.index;
    }
}

TEST_F(OutsideServices, OneFailedLevelAllowsOneAfterFailurePopupAndNoLivesTheLifeZeroOne) {
    Vx_CrossPromotionBase& promotion = Promotion();
    EXPECT_TRUE(promotion.IsReady(CrossPromotionType::LobbyIcon));
    EXPECT_FALSE(promotion.IsReady(CrossPromotionType::FailLobby)) << "no level was lost";
    ExternalServices::NoteLevelFailed();
    // IsReady changes state for this place: a true answer consumes the failure mark, so the same
    // question asked again gets false. Code that asks twice for one popup would lose it.
    EXPECT_TRUE(promotion.IsReady(CrossPromotionType::FailLobby));
    EXPECT_FALSE(promotion.IsReady(CrossPromotionType::FailLobby)) << "the mark is used up";

    // One life left is not enough; the place opens at a count of exactly 0.
    ExternalServices::NoteLifeCount(1);
    EXPECT_FALSE(promotion.IsReady(CrossPromotionType::LifeZero));
    ExternalServices::NoteLifeCount(0);
    EXPECT_TRUE(promotion.IsReady(CrossPromotionType::LifeZero));

    // A fresh condition object drops the flags of the earlier good reply. Otherwise the lobby icon
    // could still be ready from those and the check would prove nothing about the failed reply.
    promotion.conditionManager = Vx_CrossPromotionCondition{};
    EXPECT_FALSE(promotion.ReadResponse(R"({"success":false})"));
    EXPECT_FALSE(promotion.IsReady(CrossPromotionType::LobbyIcon)) << "an unsuccessful reply shows nothing";
}

TEST_F(OutsideServices, ThePopupOpensOnlyHttpsAndStoreLinksAndNamesThePlaceThatOpenedIt) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme decides first: https and market pass, while plain http, file, javascript and
    // intent do not. An https link with a line break inside is refused too.
    const Case cases[] = {
        {"https://play.example/store?id=sibling", true},
        {"market://details?id=com.example.sibling", true},
        {"javascript:alert(1)//", false},
        {"file:///etc/passwd?", false},
        {"http://play.example/store?id=sibling", false},
        {"https://play.example/store?id=a\nb", false},
        {"intent://details?id=com.example.sibling", false},
    };
    auto opener = world->GetService<platform::UrlOpener>();
    for (const Case& c : cases) {
        Promotion(c.url);
        recorder().Clear();
        auto* made = VexaFramework::Popup::PopupManager::Instance()->ShowPopup<Vx_CrossPromotionPopup>(
            Vx_CrossPromotionPopup::NAME);
        ASSERT_NE(made, nullptr);
        // The place is set before any frame runs. It decides the name of the click event checked
        // below, here the one for the fail-to-lobby popup.
        made->SetValueFromWhere(CrossPromotionType::FailLobby);
        Run(0.1f);
        // The popup appends the app key in upper case, so "vd" from Promotion() becomes VD in
        // three parameters. The link is built for refused addresses as well; the refusal happens
        // in OnOpen.
        EXPECT_EQ(made->targetStoreURL, c.url + "&c=VD&psid=VD&psn=VD");
        // The opener is shared by the cases and keeps its list, so the test compares growth by one
        // or by nothing instead of a total.
        const size_t before = opener->openedUrls().size();
        EXPECT_EQ(made->OnOpen(), c.opened) << c.url;
        EXPECT_EQ(opener->openedUrls().size(), before + (c.opened ? 1 : 0)) << c.url;
        // The click is recorded whether or not the link was opened, because this check runs for
        // the refused cases too.
        EXPECT_EQ(Names(platform::AnalyticsRecorder::AttributionSink).back(), "af_FailtoLobby_Popup_Click");
        Run(1.f);
    }
}

TEST_F(OutsideServices, TheWeekOfRemindersSurvivesAQuitWithItsFirstDay) {
    int64_t now = 1'800'000'000;
    platform::LocalPushStandIn device(*world);
    // The clock captures now by reference, so the test moves time by changing one variable and
    // does not wait.
    device.now = [&] { return now; };
    // The save at quit: whatever of the game has gone already, the whole week is scheduled.
    SaltmerePushMessages::ScheduleWeek(device);
    ASSERT_EQ(device.scheduled().size(), 7u);
    // The first reminder is due 86400 s, one full day, after the moment of scheduling.
    EXPECT_EQ(device.scheduled().front().fireAt, now + 86400);
    EXPECT_EQ(device.scheduled().front().channelId, "1005");

    // Two days and a minute later the device shows the first two; the game starts again.
    now += 2 * 86400 + 60;
    platform::LocalPushStandIn later(*world);
    // The clock is set before the folder is loaded, because what counts as delivered depends on
    // the time. At two days and 60 s, the reminders due at 86400 s and 172800 s have passed, which
    // leaves 7 - 2 = 5 scheduled.
    later.now = [&] { return now; };
    later.SetFolder(dir);
    ASSERT_EQ(later.delivered().size(), 2u);
    EXPECT_EQ(later.delivered()[0].text,
              "We can't build a beautiful house without your help! You'll help me, right?");
    EXPECT_EQ(later.scheduled().size(), 5u);
    // Clearing removes what is still pending and leaves the delivered list alone.
    later.ClearAllNotifications();
    EXPECT_TRUE(later.scheduled().empty()) << "coming back wipes the rest";
    EXPECT_EQ(later.delivered().size(), 2u) << "what arrived stays in the list";
}

TEST_F(OutsideServices, RatingMarksThePlayerAndOpensTheListingClosingDoesNot) {
    // The mark is player data, so it is cleared first; a true left from before would make the
    // later check pass without a press.
    DataManager::StatisticInfo().SetClickedReviewButton(false);
    auto& popups = *VexaFramework::Popup::PopupManager::Instance();
    auto* review = popups.ShowPopup<ReviewPopup>(ReviewPopup::NAME);
    ASSERT_NE(review, nullptr);
    Run(0.1f);
    // Opening the popup reports step 1 by itself. Step 2 comes from the rate button.
    EXPECT_EQ(Text(Last("REVIEW_POPUP"), "STEP"), "1");
    review->Close();
    Run(1.f);
    EXPECT_FALSE(DataManager::StatisticInfo().ClickedReviewButton());

    // The popup is shown anew, after a second of frames for the closed one, so the same player
    // first declines and then rates.
    review = popups.ShowPopup<ReviewPopup>(ReviewPopup::NAME);
    Run(1.f);
    review->OnRateButton();
    EXPECT_EQ(Text(Last("REVIEW_POPUP"), "STEP"), "2");
    EXPECT_TRUE(DataManager::StatisticInfo().ClickedReviewButton());
    EXPECT_EQ(world->GetService<platform::UrlOpener>()->openedUrls().back(), ReviewPopup::DefaultListing);
    Run(1.f);
}

TEST_F(OutsideServices, SharingWritesTheCaptureIntoTheSharedFolderAndSaysWhere) {
    const std::filesystem::path capture = dir / "episode_completed.png";
    // Binary mode keeps the bytes exact. The first one, 0x89, is not valid UTF-8 on its own, so a
    // copy that treated the image as text could damage it. The escape ends at P, which is not a
    // hex digit.
    std::ofstream(capture, std::ios::binary) << "\x89PNG-capture";
    auto* share =
        VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpEpisodeShare>(PopUpEpisodeShare::NAME);
    ASSERT_NE(share, nullptr);
    share->SetScreenShot(capture.string());
    share->SetData(10011, "EP10011_Title");
    Run(1.f);
    share->Share();
    const auto& shared = world->GetService<platform::ShareSheet>()->shared();
    ASSERT_EQ(shared.size(), 1u);
    // The copy must lie directly in the shared folder under the persistent data path, apart from
    // the original capture.
    EXPECT_EQ(shared[0].parent_path(), dir / platform::ShareSheet::FolderName);
    std::ifstream in(shared[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "\x89PNG-capture");
    const auto& notices = world->GetService<platform::ScreenNotice>()->shown();
    ASSERT_FALSE(notices.empty());
    // The notice has to contain the full path of the copy, so the player can find it.
    EXPECT_NE(notices.back().find(shared[0].string()), std::string::npos) << notices.back();
    EXPECT_EQ(Text(Last("SHARE_CLICKED"), "EPISODE_NUMBER"), "10011");
    Run(1.f);
}

TEST_F(OutsideServices, TheAgeGatesStepsReachBothFunnelsFromTheMomentItOpens) {
    // Installing comes before the gate is created because the opening step is reported as the
    // popup appears; connected later, a funnel would miss its first step.
    ExternalServices::Install({});
    GoogleFamilyPolicyPopup::RegisterTemplate();
    engine::GameObject* made = world->Instantiate(GoogleFamilyPolicyManager::PopupTemplate);
    ASSERT_NE(made, nullptr);
    auto* gate = made->GetComponent<GoogleFamilyPolicyPopup>();
    gate->OnAgeInputEnded("21");
    gate->OnClickAccept();
    std::vector<std::string> steps;
    // Other events may be recorded as well, so the list keeps the two funnels' events, in the
    // order they were sent.
    for (const auto& e : recorder().events())
        if (e.name == "INITIAL_LAUNCH_FUNNEL" || e.name == "PP_POPUP_FUNNEL_M_1")
            steps.push_back(e.name + " " + Text(&e, "STEP"));
    // Each step goes to the launch funnel first and then to the popup funnel. The texts are
    // compared exactly, so a changed step name must be changed here too. No frame has run since
    // the popup was made: the events are recorded inside the calls.
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "INITIAL_LAUNCH_FUNNEL 02-1. Age gate Popup Opened", "PP_POPUP_FUNNEL_M_1 01. Popup Opend",
                  "INITIAL_LAUNCH_FUNNEL 02-2. Age Entered", "PP_POPUP_FUNNEL_M_1 02. Age Entered",
                  "INITIAL_LAUNCH_FUNNEL 02-3. Accept Clicked", "PP_POPUP_FUNNEL_M_1 03. Accept Clicked"}));
    Run(0.1f);
}

}  // namespace
}  // namespace services_test

// The season pass on the device: the lives cap of a VIP season kept across a restart and lowered
// at the season's end, a claim's rewards granted through the one grant (batteries and the frame
// included), the reward boxes that grant once however they close, the rows' step numbers, the
// lobby button's track check up to the last step, and the season's own level gate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassRewardFx.h"
#include "economy/seasonpass/SeasonPassRewardItem.h"
#include "economy/seasonpass/SeasonPassServices.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "economy/seasonpass/UISeasonPassButton.h"
#include "engine/io/Preferences.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "tests/economy/EconomyWorld.h"

namespace {

using VexaFramework::Network::SeasonPassInfoData;
using VexaFramework::Network::SeasonPassProgressData;
using VexaFramework::Network::SeasonPassReward;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

// Drives the season pass from the server's season record to what the player ends up holding. This
// helper builds that record with three steps at 5, 10 and 15 points; feeding it to the season
// system sets the lives cap and decides whether a season is held. Claims reach the player either
// directly through the system or through a reward box, which takes the claim stored in the system
// just before it is shown. The lives cap, the player's record and the stored claim are shared
// state, so tests compare with values read beforehand or set them first.
SeasonPassInfoData Season(bool vip, int32_t remain, int32_t points = 0) {
    SeasonPassInfoData data{.season_id = 4, .season_point = points, .remain_time = remain, .isVIP = vip};
    for (int32_t step = 1; step <= 3; ++step)
        data.season_progress.push_back(SeasonPassProgressData{.step = step, .need_point = step * 5});
    return data;
}

class SeasonPassTest : public economy_test::EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        // Level 30 is the lowest at which a season is held (29 is refused in the last test), so
        // the other tests pass that gate.
        DataManager::MyInfo().current_game_level = 30;
        system = SeasonPassSystem::Instance();
        SeasonPassServices::RegisterTemplates();
        PopupLibrary::Build();
    }
    // Clearing a reward box grants its claim, so the popups go first, before the base fixture's
    // own teardown.
    void TearDown() override {
        PopupManager::Instance()->ClearAll();
        EconomyWorld::TearDown();
    }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) world->StepFrame(seconds);
    }
    // The slot is a pointer to a PopupLibrary member, so one helper can show the plain or the VIP
    // box by its library name. The claim is stored before the popup opens because the box is given
    // no reward of its own.
    SeasonPassRewardFx* ShowBox(const std::string PopupLibrary::*slot, const SeasonPassReward& reward) {
        system->SetReceivedRewardInfo(reward);
        auto* box = PopupManager::Instance()->ShowPopup<SeasonPassRewardFx>(PopupLibrary::Instance()->*slot);
        Frames(40);  // in, and the box's appearance (3 s)
        return box;
    }

    SeasonPassSystem* system = nullptr;
};

TEST_F(SeasonPassTest, AVipSeasonKeepsEightLivesAcrossARestartUntilItsEnd) {
    StartLives(3, 1800);
    system->InitSeasonPassSystem(Season(true, 3600));
    system->CollectVipBox();
    EXPECT_EQ(DefineValues::MAX_LIFE(), 8);
    EXPECT_EQ(lives->CurrentLifeCount(), 8);

    // A restart: the record comes back from the cache file into a new run whose cap starts at 5,
    // and the login's catch-up runs before any season is read.
    const nlohmann::json saved = record;
    // A new current world stands for a new run: the assertion below finds the cap back at 5. The
    // record was copied to JSON beforehand, so the cap of 8 can return only through what was
    // saved.
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    ASSERT_EQ(DefineValues::MAX_LIFE(), 5);
    LifeInfo restored = saved.get<LifeInfo>();
    now += 600;
    lives = LifeSystem::Instance();
    lives->clock = [this] { return now; };
    lives->Init(restored);
    EXPECT_EQ(DefineValues::MAX_LIFE(), 8);
    EXPECT_EQ(lives->CurrentLifeCount(), 8);

    // Past the season's end the next catch-up lowers the cap and the lives with it.
    now += 3600;
    // The season had 3600 s and 600 + 3600 = 4200 s have passed. No season record was read in this
    // run, so the end must come from the restored lives record.
    lives->UpdateLifeInfo();
    EXPECT_EQ(DefineValues::MAX_LIFE(), 5);
    EXPECT_EQ(lives->CurrentLifeCount(), 5);
    // The life system writes to the record it was given, and clearing the raised cap there keeps a
    // later restart from bringing 8 lives back.
    EXPECT_EQ(restored.raisedMaxLife, 0);
}

TEST_F(SeasonPassTest, ASeasonWithoutTheVipPassPutsTheBaseCapBack) {
    StartLives(3, 1800);
    system->InitSeasonPassSystem(Season(true, 3600));
    lives->UpdateMaxLife();
    ASSERT_EQ(lives->CurrentLifeCount(), 8);
    // The next season's record, bought without the pass.
    system->InitSeasonPassSystem(Season(false, 3600));
    EXPECT_EQ(DefineValues::MAX_LIFE(), 5);
    EXPECT_EQ(lives->CurrentLifeCount(), 5);
}

TEST_F(SeasonPassTest, EveryRewardOfAClaimIsGrantedThroughTheOneGrant) {
    StartLives(2, 1800);
    system->InitSeasonPassSystem(Season(false, 3600));
    const UserInfo before = DataManager::MyInfo();
    // The id in each slot decides what its number means: 1002 adds 5 batteries, 1000 adds 300
    // coins, 9 runs the rocket for 900 seconds and 1005 turns on the frame. Slot order carries no
    // meaning.
    system->AddPackageItem(SeasonPassReward{.reward_1 = 1002,
                                            .reward_1_num = 5,
                                            .reward_2 = 1000,
                                            .reward_2_num = 300,
                                            .reward_3 = 9,
                                            .reward_3_num = 900,
                                            .reward_4 = 1005,
                                            .reward_4_num = 1});
    system->AddPackageItem(SeasonPassReward{.reward_1 = 1001,
                                            .reward_1_num = 10,
                                            .reward_2 = 18,
                                            .reward_2_num = 2,
                                            .reward_3 = 3,
                                            .reward_3_num = 1});
    const UserInfo& after = DataManager::MyInfo();
    EXPECT_EQ(after.battery, before.battery + 5);
    EXPECT_EQ(after.coin, before.coin + 300);
    EXPECT_EQ(after.cash, before.cash + 10);
    EXPECT_EQ(after.GetMyItemInfo(3)->item_cnt, before.GetMyItemInfo(3)->item_cnt + 1);
    EXPECT_EQ(lives->CurrentLifeCount(), 4);
    EXPECT_NEAR(VexaFramework::TimeManager::getRemainTime("ROCKET"), 900.f, 1.f);
    EXPECT_TRUE(SeasonPassSystem::SeasonPassInfo()->isVIPFrame());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SeasonPassTest, ABoxGrantsItsClaimOnceHoweverItCloses) {
    StartLives(2, 1800);
    system->InitSeasonPassSystem(Season(false, 3600));
    const SeasonPassReward coins{.step = 1, .reward_1 = 1000, .reward_1_num = 100};
    struct Case {
        const char* how;
        std::function<void(SeasonPassRewardFx&)> close;
    };
    const Case cases[] = {
        {"collected with two taps",
         [](SeasonPassRewardFx& box) {
             box.ClaimButton();
             box.ClaimButton();
         }},
        {"closed by the back key", [](SeasonPassRewardFx& box) { box.Close(); }},
        {"cleared with every popup", [](SeasonPassRewardFx&) { PopupManager::Instance()->ClearAll(); }},
    };
    for (const Case& c : cases) {
        const int32_t coinsBefore = DataManager::MyInfo().coin;
        SeasonPassRewardFx* box = ShowBox(&PopupLibrary::PopUpSeasonPassRewardFX, coins);
        ASSERT_NE(box, nullptr) << c.how;
        EXPECT_EQ(box->aniTriggerStr, "LeagueReward1") << c.how;
        c.close(*box);
        // Forty frames of 0.1 s make 4 s. The box may be gone after this, so the checks below read
        // the player and the system, not the box.
        Frames(40);  // the flight and its grant (1.8 s), and the box's close
        EXPECT_EQ(DataManager::MyInfo().coin, coinsBefore + 100) << c.how;
        EXPECT_FALSE(system->GetReceivedRewardInfo().has_value()) << c.how;
    }
}

TEST_F(SeasonPassTest, TheVipBoxGrantsStepOnesVipRewardsAndRaisesTheCap) {
    StartLives(3, 1800);
    system->InitSeasonPassSystem(Season(true, 3600));
    // Puts the cap down by hand, whatever reading a VIP season did to it, so the 8 checked below
    // can come only from the box.
    DefineValues::MAX_LIFE() = 5;
    const int32_t cash = DataManager::MyInfo().cash;
    SeasonPassRewardFx* box =
        ShowBox(&PopupLibrary::PopUpSeasonPassRewardVipFX,
                {.step = 1, .reward_1 = 1005, .reward_1_num = 1, .reward_2 = 1001, .reward_2_num = 10});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rewardCount, 2);
    box->Close();  // the back key, before the box was even opened
    Frames(20);
    EXPECT_EQ(DataManager::MyInfo().cash, cash + 10);
    EXPECT_EQ(DefineValues::MAX_LIFE(), 8);
    EXPECT_EQ(lives->CurrentLifeCount(), 8);
    EXPECT_TRUE(SeasonPassSystem::SeasonPassInfo()->isVIPFrame());
}

TEST_F(SeasonPassTest, RowsShowTheirStepNumberAndTheButtonChecksUpToTheLastStep) {
    system->InitSeasonPassSystem(Season(false, 3600));
    engine::GameObject* holder = engine::GameObject::Create("Row");
    auto* row = holder->AddComponent<SeasonPassRewardItem>();
    row->context = SeasonPassContext::OfThisRun();
    row->indexText =
        VexaFramework::Popup::BuildText(*holder, "Index", "", {0, 0}, {10, 10}, 10, {1, 1, 1, 1});
    // Row indexes start at 0 while steps start at 1.
    row->onUpdateItem(0);
    EXPECT_EQ(row->indexText->text(), "1");

    // Steps at 5, 10 and 15 points.
    SeasonPassInfo& season = *SeasonPassSystem::SeasonPassInfo();
    struct Case {
        int32_t points;
        int32_t opens;
    };
    // The answer is the highest step reached: 12 points pass 5 and 10 but not 15, giving 2. Zero
    // means nothing to open, and 40 points stay at the last step.
    for (const Case c : {Case{4, 0}, Case{5, 1}, Case{12, 2}, Case{15, 3}, Case{40, 3}}) {
        season.mySeasonPoint = c.points;
        EXPECT_EQ(UISeasonPassButton::StepToOpen(season), c.opens) << c.points << " points";
    }
    // Index 2 is step 3, and the points are still 40. Steps 1 and 2 remain unclaimed, yet the
    // answer is 0: only the highest reached step is looked at.
    season.seasonPassProgressDatas[2].received = 1;
    EXPECT_EQ(UISeasonPassButton::StepToOpen(season), 0) << "the last step claimed";
}

TEST_F(SeasonPassTest, TheSeasonIsHeldFromTheSeasonsOwnLevel) {
    struct Case {
        int32_t level;
        bool held;
    };
    for (const Case c : {Case{26, false}, Case{29, false}, Case{30, true}}) {
        DataManager::MyInfo().current_game_level = c.level;
        // This mark would carry over from one round to the next and could hide the popup for a
        // reason other than the level.
        system->shownToday = false;
        system->InitSeasonPassSystem(Season(false, 3600));
        EXPECT_EQ(system->IsLSeasonPassAvailable(), c.held) << "level " << c.level;
        EXPECT_EQ(system->NeedToShowSeasonPassInfoPopup(false), c.held) << "level " << c.level;
    }
}

}  // namespace

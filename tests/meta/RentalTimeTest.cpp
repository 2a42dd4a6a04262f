// The rent countdown runs to one end time from the moment the server's value arrived, across
// lobby entries, and the rent popup's rows show what each episode pays.
#include <gtest/gtest.h>

#include <chrono>

#include "MetaWorld.h"
#include "meta/rent/RentalFeeEpisodeItem.h"
#include "meta/rent/RentalTimeManager.h"

using namespace std::chrono_literals;

// The manager reads the time through its `clock`, which returns `now` here, so a test moves time
// by adding to `now` and then runs frames to let the manager notice.
class RentalTimeTest : public meta_test::MetaWorld {
protected:
    // The base set-up comes first. Dropping the end time afterwards means a test that sets no
    // remaining time starts without a countdown.
    void SetUp() override {
        MetaWorld::SetUp();
        DataManager::UserInfo().rentIncomeEndTime.reset();
    }
    // A lobby entry: a new manager on the lobby's object.
    RentalTimeManager* EnterLobby() {
        // The old lobby goes at once, before the new one is created, so two managers never count
        // side by side.
        if (lobby)
            world->DestroyImmediate(lobby);
        lobby = engine::GameObject::Create("Lobby");
        auto* rent = lobby->AddComponent<RentalTimeManager>();
        // The clock and both subscriptions must stand before Init: it publishes the first text
        // itself, and the first test expects that text without running a frame.
        rent->clock = [this] { return now; };
        // Each entry replaces the connection, but `texts` and `completes` are not cleared. They
        // add up over several entries, so later checks look at `texts.back()`.
        textsHeard = rent->CoinTimeSecondData.Connect([this](const std::string& t) { texts.push_back(t); });
        completesHeard = rent->CoinTimeSecondComplete.Connect([this] { ++completes; });
        rent->Init();
        return rent;
    }

    // A fixed start, so that no result depends on the real clock; the login test is the exception.
    VexaFramework::DateTime now = VexaFramework::DateTime{} + 2000000000s;
    engine::GameObject* lobby = nullptr;
    std::vector<std::string> texts;
    int completes = 0;
    VexaFramework::Connection textsHeard;
    VexaFramework::Connection completesHeard;
};

TEST_F(RentalTimeTest, TheCountdownPublishesTheRemainingTimeEverySecond) {
    DataManager::UserInfo().SetRentIncomeRemainTime(3600, now);
    RentalTimeManager* rent = EnterLobby();
    EXPECT_EQ(RentalTimeManager::Instance(), rent);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "01:00:00");
    // 3600 - 1 = 3599 seconds left gives 00:59:59. The 60 frames must add exactly one text, not
    // one per frame.
    now += 1s;
    Frames(60);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "00:59:59");
    EXPECT_FALSE(rent->canGetRentFee.Value());
    EXPECT_FALSE(rent->IsTimeOver());

    // 90000 s is one day (86400) plus 3600, so a day part appears in front of the hours.
    // AddRentalFeeTime publishes at once, without a frame.
    DataManager::UserInfo().SetRentIncomeRemainTime(90000, now);
    rent->AddRentalFeeTime();
    EXPECT_EQ(texts.back(), "1D 01:00:00");
}

TEST_F(RentalTimeTest, ALobbyEntryCountsToTheSameMomentInsteadOfStartingOver) {
    DataManager::UserInfo().SetRentIncomeRemainTime(3600, now);  // the login
    EnterLobby();
    // No new remaining time is set here, so the second entry has just the stored end time to go
    // by: 3600 - 3000 = 600 s, or 00:10:00.
    now += 3000s;  // a level played
    EnterLobby();
    EXPECT_EQ(texts.back(), "00:10:00");
    // Now the end time is reached exactly, and zero seconds left already counts as over. The count
    // of one also shows that the two earlier entries raised no completion.
    now += 600s;
    RentalTimeManager* rent = EnterLobby();
    EXPECT_TRUE(rent->canGetRentFee.Value());
    EXPECT_TRUE(rent->IsTimeOver());
    EXPECT_EQ(completes, 1);
    const size_t published = texts.size();
    now += 5s;
    Frames(300);
    EXPECT_EQ(texts.size(), published);  // stopped until the next collection
    EXPECT_EQ(completes, 1);

    // The collection's reply sets a new remaining time; the first tick clears the flag.
    DataManager::UserInfo().SetRentIncomeRemainTime(86400, now);
    rent->AddRentalFeeTime();
    EXPECT_FALSE(rent->canGetRentFee.Value());
    EXPECT_FALSE(rent->IsTimeOver());
    EXPECT_EQ(texts.back(), "1D 00:00:00");
}

TEST_F(RentalTimeTest, TheLoginTurnsTheRemainingTimeIntoAnEndTime) {
    UserInfoContainer reply;
    reply.rent_income_remain_time = 600;
    const VexaFramework::DateTime before = VexaFramework::UtcNow();
    DataManager::Instance()->SetUserDataFromServer(&reply);
    // The login uses the real clock, not `now`, so the end time can only be bracketed: at least
    // 600 s after `before` and at most 600 s after `after`.
    const VexaFramework::DateTime after = VexaFramework::UtcNow();
    ASSERT_TRUE(DataManager::UserInfo().rentIncomeEndTime.has_value());
    EXPECT_GE(*DataManager::UserInfo().rentIncomeEndTime, before + 600s);
    EXPECT_LE(*DataManager::UserInfo().rentIncomeEndTime, after + 600s);
}

TEST_F(RentalTimeTest, AStartWithoutLoginCountsFromTheCachedValue) {
    // With no end time stored, Init falls back on this value. Zero completes the countdown at once
    // and publishes no text.
    DataManager::UserInfo().rent_income_remain_time = 0;
    RentalTimeManager* rent = EnterLobby();
    EXPECT_TRUE(rent->IsTimeOver());
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(completes, 1);
}

TEST_F(RentalTimeTest, ARentRowShowsItsAmountOrItsLock) {
    // The code decides the row's state: 10012 lies before the last episode and shows its income,
    // while 10021 is the last one itself and shows the lock.
    DataManager::EpisodeProgress().lastEpisodeCode = 10021;
    engine::GameObject* list = engine::GameObject::Create("List");
    RentalFeeEpisodeItem* row = RentalFeeEpisodeItem::Build(&list->transform());
    auto atlas = std::make_shared<EpisodeSpriteAtlas>();
    // The picture name follows from the code: 10012 is episode 1, part 2.
    atlas->spriteNames = {"RentalEp1_2"};
    row->atlas = atlas;
    EpisodeProgressInfo before = meta_test::Record(10012, {});
    before.episode_rent_income = 12500;
    before.episodeStars = 2;
    row->SetData(before);
    EXPECT_TRUE(row->objPrice.Get()->activeSelf());
    EXPECT_FALSE(row->objLock.Get()->activeSelf());
    EXPECT_EQ(row->txtCoin.Get()->text(), "+12,500");
    ASSERT_EQ(row->iconStars.size(), 3u);
    EXPECT_TRUE(row->iconStars[0].Get()->gameObject()->activeSelf());
    EXPECT_TRUE(row->iconStars[1].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(row->iconStars[2].Get()->gameObject()->activeSelf());
    EXPECT_TRUE(row->dtEpisodeImageFromAtlas.Get()->gameObject()->activeSelf());
    EXPECT_EQ(row->dtEpisodeImageFromAtlas.Get()->sprite, "RentalEp1_2");

    EpisodeProgressInfo last = meta_test::Record(10021, {});
    // The same row is filled again, so SetData must also switch off what the first record turned
    // on. The atlas lists no picture for this episode, and the row's other image shows instead.
    row->SetData(last);
    EXPECT_FALSE(row->objPrice.Get()->activeSelf());
    EXPECT_TRUE(row->objLock.Get()->activeSelf());
    EXPECT_FALSE(row->dtEpisodeImageFromAtlas.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(row->dtEpisodeImage.Get()->gameObject()->activeSelf());
}

// The sales on the device: the sale's show rule answers without changing the sale-period flag,
// the countdown and taken boxes keep the flag, reward counts read as the server's seconds,
// prices before a discount, the sale pictures' local names, the starter pack's offer and close
// day, and the Black Friday notice's date.
#include <optional>
#include <string>

#include "EconomyWorld.h"
#include "data/bundles/DownloadTexture_Sale.h"
#include "economy/live/ContentsData.h"
#include "economy/sales/LobbyStaterPackButton.h"
#include "economy/sales/PopupSpecialOffer.h"
#include "economy/sales/SaleRewardSlot.h"
#include "economy/sales/SaleSystem.h"
#include "economy/sales/StartDateNotifyer.h"
#include "engine/core/GameObject.h"
#include "engine/io/IsoDate.h"

using economy_test::EconomyWorld;

namespace {

// Tests the sale rules against a fixed present, so no answer depends on the machine's clock. The
// fixture passes one sale record by pointer to the sale system; tests then edit that record, ask
// again and watch a separate period flag. Asking must leave the flag alone, while updating the
// period, taking the last box and the closing tick write it. The other tests call static functions
// for texts, prices and picture names, or give a component the day or second to judge.
constexpr int64_t kNow = 1'800'000'000;

class SaleSystemTest : public EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        live = ContentsData::Instance();
        live->IsXMasSaleEventPeriod.SetValue(false);
        spec.remain_time = 100;
        spec.unlock_level = 10;
        spec.expose_list.resize(3);
        for (int i = 0; i < 3; ++i) spec.expose_list[static_cast<size_t>(i)].pid = 100 + i;
        sale = SaleSystem::Instance();
        // The system works on this very record, not a copy: later edits to spec change its
        // answers, and taken boxes are written back into it. The record must outlive those calls,
        // as a fixture member does.
        sale->InitSaleSystem(&spec, kNow);
    }
    bool Period() const { return live->IsXMasSaleEventPeriod.Value(); }

    SaleSpec spec;
    SaleSystem* sale = nullptr;
    ContentsData* live = nullptr;
};

TEST_F(SaleSystemTest, TheShowRuleAnswersWithoutTouchingTheSalePeriod) {
    struct Case {
        const char* what;
        int level;
        int taken;
        int64_t at;
        bool shows;
    };
    // The last two rows pin the end: 100 s from the reply plus 2 s of slack put it at kNow + 102,
    // so at 101 one second is left, and at 102 none.
    const Case cases[] = {
        {"at its level, in time", 10, 0, kNow, true},
        {"one level below", 9, 0, kNow, false},
        {"two boxes taken", 10, 2, kNow, true},
        {"all three taken", 10, 3, kNow, false},
        {"its end is 2 s after the reply's seconds", 10, 0, kNow + 101, true},
        {"over", 10, 0, kNow + 102, false},
    };
    for (const Case& c : cases) {
        spec.purchase_list.assign(static_cast<size_t>(c.taken), PurchaseList{});
        EXPECT_EQ(sale->IsAbleToShowSale(c.level, c.at), c.shows) << c.what;
        EXPECT_FALSE(Period()) << c.what << ": asking changed the flag";
    }
    spec.purchase_list.clear();
    sale->UpdateSalePeriod(10, kNow);
    EXPECT_TRUE(Period());
}

TEST_F(SaleSystemTest, AnEmptyOrSpentSaleShowsNothing) {
    SaleSpec none;
    sale->InitSaleSystem(&none, kNow);
    EXPECT_FALSE(sale->IsAbleToShowSale(50, kNow));
    EXPECT_EQ(sale->GetSalePlayCount(), 0);
    SaleSpec late = spec;
    // Level and boxes would still allow this sale, so the refusal comes from time. A reply of zero
    // seconds gets no 2 s of slack, or the remainder would read 2.
    late.remain_time = 0;
    sale->InitSaleSystem(&late, kNow);
    EXPECT_EQ(sale->GetSaleRemainSeconds(kNow), 0);
    EXPECT_FALSE(sale->IsAbleToShowSale(50, kNow));
}

TEST_F(SaleSystemTest, TheThirdBoxAndTheEndOfTimeTurnThePeriodOff) {
    sale->UpdateSalePeriod(10, kNow);
    ASSERT_TRUE(Period());
    sale->SetPurchaseList({100});
    sale->SetPurchaseList({100});  // once per box
    sale->SetPurchaseList({101});
    EXPECT_TRUE(Period());
    EXPECT_EQ(spec.purchase_list.size(), 2u) << "taken boxes are kept in the player's record";
    sale->SetPurchaseList({102});
    EXPECT_FALSE(Period());

    spec.purchase_list.clear();
    sale->UpdateSalePeriod(10, kNow);
    std::vector<int32_t> told;
    sale->RegAction([&](int32_t s) { told.push_back(s); });
    // The second listener negates its value so the list shows who spoke: 102 - 50 leaves 52,
    // giving 52 and -52, and the end gives 0 twice. The order also fixes that RegAction's listener
    // is told first.
    sale->RegActionbutton([&](int32_t s) { told.push_back(-s); });
    sale->Tick(10, kNow + 50);
    EXPECT_TRUE(sale->counting());
    sale->Tick(10, kNow + 102);
    EXPECT_EQ(told, (std::vector<int32_t>{52, -52, 0, 0}));
    EXPECT_FALSE(sale->counting());
    EXPECT_FALSE(Period()) << "a sale that is over no longer alerts";
}

TEST(SaleRewardSlotTest, UnlimitedLifeReadsInHoursOrMinutes) {
    struct Case {
        int32_t id, count;
        const char* text;
    };
    // Ids 19, 20 and 21 count seconds, cut down to whole units: 3599 / 60 is 59.98 and reads 59m,
    // while 3600 reaches the hour form. The other ids show a plain count.
    const Case cases[] = {{19, 7200, "2h"}, {19, 1800, "30m"}, {20, 3599, "59m"},
                          {21, 3600, "1h"}, {2, 3, "x3"},      {1000, 1500, "x1500"}};
    for (const Case& c : cases)
        EXPECT_EQ(SaleRewardSlot::CountText(c.id, c.count), c.text) << c.id << " " << c.count;
    EXPECT_EQ(SaleRewardSlot::IconName(20), "icon_unlimited_life");
    EXPECT_EQ(SaleRewardSlot::IconName(77), "77");
}

TEST(SpecialOfferPriceTest, TheCrossedOutPriceHasNoDivisionByZero) {
    // The old price is price / (1 - percent / 100), rounded to a whole number: 4.99 / 0.5 = 9.98
    // gives 10.
    EXPECT_EQ(PopupSpecialOffer::CrossedOutPrice(4.99, 50), 10.0);
    EXPECT_EQ(PopupSpecialOffer::CrossedOutPrice(4.99, 75), 20.0);  // 19.96
    EXPECT_EQ(PopupSpecialOffer::CrossedOutPrice(2.5, 0), 2.0);     // halves go to the even neighbour
    // At 100 percent the divisor is zero and above it negative, so the result is an empty optional
    // that callers must handle.
    EXPECT_EQ(PopupSpecialOffer::CrossedOutPrice(4.99, 100), std::nullopt);
    EXPECT_EQ(PopupSpecialOffer::CrossedOutPrice(4.99, 120), std::nullopt);
    EXPECT_EQ(PopupSpecialOffer::FormatNumber(1200), "1,200");
    EXPECT_EQ(PopupSpecialOffer::FormatNumber(12.5), "12.5");
    EXPECT_EQ(PopupSpecialOffer::FormatNumber(1234567.25), "1,234,567.25");
}

TEST(SaleImageNameTest, NamesComeFromTheWholeAddressNeverFromItsText) {
    const auto a = DownloadTexture_Sale::SaleFileName("https://cdn.example/sale/2026/title.png");
    const auto b = DownloadTexture_Sale::SaleFileName("https://cdn.example/sale/2027/title.png");
    const auto hostile = DownloadTexture_Sale::SaleFileName("https://cdn.example/..%2F..%2Fsettings.json");
    ASSERT_TRUE(a && b && hostile);
    EXPECT_NE(*a, *b) << "two sales with the same picture name";
    EXPECT_EQ(a->rfind("sale_", 0), 0u);
    EXPECT_EQ(a->substr(a->size() - 4), ".png");
    EXPECT_EQ(hostile->find('/'), std::string::npos);
    EXPECT_EQ(hostile->find(".."), std::string::npos);
    // The .png ending was kept above, but .json is not carried over: this name falls back to .img.
    EXPECT_EQ(hostile->substr(hostile->size() - 4), ".img");
    EXPECT_EQ(DownloadTexture_Sale::SaleFileName(""), std::nullopt);
}

TEST_F(SaleSystemTest, TheStarterPackButtonFollowsItsCloseDayLevelAndMoves) {
    engine::GameObject* go = engine::GameObject::Create("StarterPackButton");
    auto* button = go->AddComponent<LobbyStaterPackButton>();
    UserStatisticInfo stats;
    struct Case {
        const char* what;
        int level;
        int boughtMove, bought, closedDay;
        bool shows;
    };
    // Level 24 is the normal threshold, and bought moves open the pack below it. Close days are
    // whole dates in one number, so 20261128 does not match today's 20261228 although both fall on
    // the 28th.
    const Case cases[] = {
        {"level 24", 24, 0, 0, 0, true},
        {"level 23", 23, 0, 0, 0, false},
        {"level 23 after buying moves", 23, 1, 0, 0, true},
        {"bought", 30, 0, 1, 0, false},
        {"closed today", 30, 0, 0, 20261228, false},
        {"closed on the same day of another month", 30, 0, 0, 20261128, true},
    };
    for (const Case& c : cases) {
        stats.boughtMove = c.boughtMove;
        stats.boughtStartPack = c.bought;
        stats.starter_back_last_close_day = c.closedDay;
        EXPECT_EQ(button->CheckEnableUser(stats, c.level, 20261228), c.shows) << c.what;
    }
}

TEST_F(SaleSystemTest, TheBlackFridayNoticeReadsItsDateInUniversalTime) {
    engine::GameObject* go = engine::GameObject::Create("BlackFridayStartDate");
    auto* notifier = go->AddComponent<StartDateNotifyer>();
    int heard = 0;
    notifier->expireDate = "2026-11-27";
    notifier->AddListener([&] { ++heard; });
    const int64_t start = *engine::ParseIsoDateUtc("2026-11-27T00:00:00Z");
    EXPECT_EQ(notifier->CheckDay(start - 1), false) << "the day before";
    EXPECT_EQ(notifier->CheckDay(start + 86399), true) << "its last second";
    EXPECT_EQ(notifier->CheckDay(start + 86400 * 40), true);
    EXPECT_EQ(heard, 1) << "the listener runs once";
    // Other spellings, a day February lacks and plain words give an empty optional, which callers
    // can tell from false, the answer for a day not yet reached.
    for (const char* bad : {"27/11/2026", "11/27/2026", "2026-02-30", "", "tomorrow"}) {
        notifier->expireDate = bad;
        EXPECT_EQ(notifier->CheckDay(start), std::nullopt) << bad;
    }
}

}  // namespace

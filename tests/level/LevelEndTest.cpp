// The level's end as the server hears it: the report, its answer applied on the device (or not),
// the five-move offer and the loss road, on a scripted server.
#include <algorithm>

#include "LevelFlowFixture.h"
#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/FinaleController.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "tests/support/ScriptedServer.h"

namespace levelplay {
namespace {

using LevelEndTest = LevelFlowFixture;

// What the scripted server does with the report: accept it, answer with a refusal, or let the
// request fail without delivering it.
enum class Answer { Confirm, Refuse, Fail };

// The level, coins and lives are the values expected after the answer was handled, starting from
// level 5, 100 coins and 3 lives.
struct WinCase {
    const char* name;
    Answer answer;
    int32_t level, coins, lives;
    LevelEndDelivery delivery;
};

class LevelEndWinTest : public LevelEndTest, public ::testing::WithParamInterface<WinCase> {};

// The report is held until the test answers it, so the 60 coins worked out on the device can be
// checked before the server's view arrives. The player's data is read only after the answer has
// been counted.
TEST_P(LevelEndWinTest, TheWinIsAppliedWhenConfirmedOrUndeliveredAndNothingMovesOnARefusal) {
    const WinCase& c = GetParam();
    Win();
    ScriptedServer::Request* report = WaitFor("/game/end");
    ASSERT_NE(report, nullptr);
    // 10 moves left, difficulty 0: 40 basic + min(20, 10 x 2) = 60 clear coins on the device.
    EXPECT_EQ(scene.storage->totalCoin, 60);
    if (c.answer == Answer::Confirm)
        server.Answer(*report, ScriptedServer::Ok({{"user_earn_coins", 75}, {"game_result", true}}));
    else if (c.answer == Answer::Refuse)
        server.Answer(*report, ScriptedServer::Refusal());
    else
        server.Fail(*report);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(static_cast<LevelEndDelivery>(store->lastLevelEndDelivery), c.delivery);
    EXPECT_EQ(DataManager::MyInfo().current_game_level, c.level);
    EXPECT_EQ(DataManager::MyInfo().coin, c.coins);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), c.lives);
    // The success count follows the level: it rises only in the cases where the player moved on to
    // level 6.
    EXPECT_EQ(DataManager::StatisticInfo().current_level_success_count, c.level == 6 ? 1 : 0);
    // Only an undelivered report is kept, once, by the device. A refused one was answered, so
    // nothing is stored for it.
    EXPECT_EQ(server.Stored("/game/end"), c.delivery == LevelEndDelivery::Kept ? 1u : 0u);
}

// A confirmed win adds the server's 75 coins, giving 175, and not the device's 60. An undelivered
// one falls back on the device's figure, giving 160. A refusal leaves level, coins and lives as
// they were.
INSTANTIATE_TEST_SUITE_P(LevelEnd, LevelEndWinTest,
                         ::testing::Values(WinCase{"ConfirmedWithTheServersCoins", Answer::Confirm, 6, 175, 4,
                                                   LevelEndDelivery::Confirmed},
                                           WinCase{"Refused", Answer::Refuse, 5, 100, 3,
                                                   LevelEndDelivery::Refused},
                                           WinCase{"UndeliveredWithTheDevicesCoins", Answer::Fail, 6, 160, 4,
                                                   LevelEndDelivery::Kept}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, TheReportCarriesTheWinAndEveryRowUpToTheSuccessRow) {
    Win();
    ScriptedServer::Request* report = WaitFor("/game/end");
    ASSERT_NE(report, nullptr);
    const nlohmann::json sent = report->Json();
    EXPECT_EQ(sent["game_result"], true);
    EXPECT_EQ(sent["earn_coins"], 60);
    // No move was spent, so all 10 of the level's moves are reported; the table version is the 7
    // set by the fixture.
    EXPECT_EQ(sent["remain_moves"], 10);
    EXPECT_EQ(sent["table_version"], 7);
    EXPECT_EQ(sent["remain_items"], nlohmann::json::array({0, 0, 0, 0}));
    const nlohmann::json& rows = sent["bigQuery"];
    // The report must carry as many rows as the level has stored, and its last one must be the
    // success row. A row added after the report was built would break the equality.
    ASSERT_EQ(rows.size(), scene.storage->BigQueriesDatas().size());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()["action"], static_cast<int32_t>(BIGQUERY_ACTION::SUCCESS));
    EXPECT_EQ(rows.back()["t_1"], "b1");
    EXPECT_EQ(rows.back()["date"].get<std::string>().size(), 12u);
    EXPECT_EQ(NestwellGlobalDataStorage::Instance()->result, 1);
}

// The test itself gives the report no answer, so the popup has to open without the server's
// confirmation.
TEST_F(LevelEndTest, TheSuccessPopupOpensHalfASecondAfterTheReportAndItsOkLeavesTheLevel) {
    Win();
    ASSERT_NE(WaitFor("/game/end"), nullptr);
    PopUpLevelSuccess* popup = SuccessShown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::SUCCESS}));
    EXPECT_EQ(scene.result->currentResult, CURRENT_LEVEL_RESULT::END);
    // The shown popup alone does not end the level; the finish flag comes after its button has
    // been answered.
    EXPECT_FALSE(scene.gameManager->IsLevelFinish);
    popup->Answer(false);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 120));
}

class LevelEndMovesTest : public LevelEndTest, public ::testing::WithParamInterface<bool> {};

// The parameter is true for a refused purchase. Both runs share the same road up to the server's
// answer and differ only from there.
TEST_P(LevelEndMovesTest, FiveMovesBoughtForJewelsLetPlayGoOnAndARefusalGrantsNone) {
    const bool refuse = GetParam();
    RunOutOfMoves();
    // The loss is counted as soon as the moves run out, before the offer is answered, so buying
    // moves does not prevent it.
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, 1);
    PopUpLevelFailSlide* offer = Shown<PopUpLevelFailSlide>();
    ASSERT_NE(offer, nullptr);
    offer->Answer(true);
    ScriptedServer::Request* spend = WaitFor("/cash/use");
    ASSERT_NE(spend, nullptr);
    // Jewels follow the server's answer: 60 become 10 when it confirms, and stay at 60 when it
    // refuses.
    server.Answer(*spend, refuse ? ScriptedServer::Refusal(2, "NotEnoughCoin")
                                 : ScriptedServer::Ok(nullptr, {{"remain_cash", 10}}));
    // The offer plays out, then the moves fly to the counter.
    Step(150);
    EXPECT_EQ(scene.storage->moveCount.Value(), refuse ? 0 : 5);
    EXPECT_EQ(DataManager::MyInfo().cash, refuse ? 60 : 10);
    EXPECT_EQ(scene.storage->addMove5, refuse ? 0 : 1);
    if (refuse) {
        EXPECT_NE(Shown<PopUpLevelRestart>(), nullptr) << "no moves: the level is given up";
        EXPECT_NE(WaitFor("/game/end"), nullptr);
    } else {
        EXPECT_EQ(scene.result->currentResult, CURRENT_LEVEL_RESULT::DEFAULT);
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(scene.storage->BigQueriesDatas().back().action,
                  static_cast<int32_t>(BIGQUERY_ACTION::BUY_MOVE));
    }
}

// Bool() runs false and then true, which the name function turns into Confirmed and Refused.
INSTANTIATE_TEST_SUITE_P(LevelEnd, LevelEndMovesTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Refused" : "Confirmed"); });

TEST_F(LevelEndTest, TooFewJewelsOpenTheStoreAndTheOfferStays) {
    // Overrides the fixture's 60 jewels with too few for the five moves, so the purchase has to
    // stop before any spend request goes out.
    DataManager::MyInfo().cash = 49;
    std::vector<EnumGoodsType> opened;
    // Both hooks are replaced: the player counts as online, and opening the store only records
    // which goods it was opened for.
    PaymentManager::Instance()->storeRoad.isOffline = [] { return false; };
    PaymentManager::Instance()->storeRoad.showStore = [&](EnumGoodsType t) { opened.push_back(t); };
    RunOutOfMoves();
    PopUpLevelFailSlide* offer = Shown<PopUpLevelFailSlide>();
    ASSERT_NE(offer, nullptr);
    offer->BuyMove();
    Step(30);
    EXPECT_EQ(opened, (std::vector<EnumGoodsType>{EnumGoodsType::Gem}));
    EXPECT_EQ(server.Find("/cash/use"), nullptr);
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), offer);
}

// This fixture sets up neither ad placements nor party time, so declining the slide leads straight
// to the restart popup.
TEST_F(LevelEndTest, DecliningTheOfferReportsTheLossOnceAndTheRestartPopupLeavesTheLevel) {
    RunOutOfMoves();
    PopUpLevelFailSlide* offer = Shown<PopUpLevelFailSlide>();
    ASSERT_NE(offer, nullptr);
    offer->Answer(false);
    PopUpLevelRestart* restart = Shown<PopUpLevelRestart>();
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::FAIL}));
    ScriptedServer::Request* report = WaitFor("/game/end");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Json()["game_result"], false);
    EXPECT_EQ(report->Json()["bigQuery"].back()["action"], static_cast<int32_t>(BIGQUERY_ACTION::FAIL));
    EXPECT_EQ(NestwellGlobalDataStorage::Instance()->result, 2);
    server.Answer(*report, ScriptedServer::Ok({{"user_earn_coins", 0}, {"game_result", false}}));
    ASSERT_TRUE(Answered());
    // The loss was confirmed with 0 coins earned, so the player stays at level 5 with 100 coins.
    EXPECT_EQ(DataManager::MyInfo().current_game_level, 5);
    EXPECT_EQ(DataManager::MyInfo().coin, 100);
    restart->Answer(false);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 240));
    // Counted after the level has been left, so that a second report sent by closing the popup
    // would show up here.
    EXPECT_EQ(std::count_if(server.requests.begin(), server.requests.end(),
                            [](const ScriptedServer::Request& r) { return r.Path() == "/game/end"; }),
              1);
}

}  // namespace
}  // namespace levelplay

// The finale's clear coins from the board's special blocks and the game data's table, the
// analytics rows' stamps, and the starting moves after balancing.
#include <chrono>
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "level/flow/FinaleController.h"
#include "level/flow/NestwellGlobalDataStorage.h"

namespace levelplay {
namespace {

// Plays finales and level starts on a test board and checks what they pay out or write into the
// analytics rows. The coin tests fill the reward table in SetUp; Finale then starts a level, fixes
// the party-time step, listens for the completion signal through this component and returns what
// StartFinale paid. The row tests compare time stamps, key order and JSON types. Reward tables,
// streak counts and the player's id sit in DataManager, so a test sets them before it starts its
// level.
struct FinaleHeard : engine::Component {
    int count = 0;
    VexaFramework::Connection heard;
    void On() { ++count; }
};

class ClearCoinsTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        GameResultCalcTable& t = DataManager::GameInfo().gameResultCalcTable;
        // Looked up by the number of moves left; a count past the end takes the last entry, so 7
        // moves pay 7 x 4 = 28 while one move pays 1 x 5.
        t.remainMoveValueList = {0, 5, 5, 5, 5, 4};
        t.remainSpecialBlocks = {10, 10, 8, 20};
        // Looked up by difficulty, clamped to the table at both ends. Half of the entry, rounded
        // down, is also the cap on the bonus: 37 for the first and 50 for the second.
        t.basicClearCoin = {75, 100};
    }
    int32_t Finale(int32_t moves, int32_t difficulty, int32_t step, bool specials) {
        auto rows = PlainRows();
        if (specials) {
            rows = testsupport::Put(rows, 4, 4, "B_b7");
            rows = testsupport::Put(rows, 6, 6, "R0_b7");
        }
        LevelData level = Record(rows, moves > 0 ? moves : 1, "b1_3");
        level.difficulty = difficulty;
        Start(level);
        // The level is recorded with at least one move, so a finale with none left is reached by
        // spending that move after the start.
        if (moves == 0)
            scene.storage->DecreaseMoveCount();
        scene.finale->partyTimeStep = [step] { return step; };
        auto* heard = engine::GameObject::Create("FinaleHeard")->AddComponent<FinaleHeard>();
        // Connected before StartFinale, because the signal is raised inside that call and a later
        // listener would miss it.
        heard->heard = scene.finale->ON_COMPLETE_FINALE.Connect(heard, [heard] { heard->On(); });
        const int32_t coins = scene.finale->StartFinale();
        EXPECT_EQ(heard->count, 1) << "raised before StartFinale returns";
        EXPECT_EQ(scene.storage->totalCoin, coins);
        return coins;
    }
};

TEST_F(ClearCoinsTest, CoinsForMovesAndSpecialsAreCappedAtHalfTheBasicAndScaledByTheStreak) {
    struct Case {
        const char* what;
        int32_t moves, difficulty, step;
        bool specials;
        int32_t coins;
    };
    // The bonus joins the basic coins before the scaling: (100 + 48) x 1.5 = 222. With 75 basic
    // coins the same 48 is cut to 37, and step 1 raises 75 + 37 = 112 to 145. Step 0 leaves the
    // sum unscaled.
    const Case cases[] = {
        // 7 x 4 = 28 for the moves, 10 + 10 for a boomerang and a rocket: min(50, 48), x1.5.
        {"basic 100, step 2", 7, 1, 2, true, 222},
        {"basic 75, step 1: the bonus capped at 37", 7, 0, 1, true, 145},
        {"no moves, no specials, party time off", 0, 1, 0, false, 100},
        {"one move: 1 x 5", 1, 1, 0, false, 105},
        {"a difficulty past the table takes its last entry", 0, 9, 0, false, 100},
        {"a negative difficulty takes the first", 0, -3, 0, false, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case plays in its own world on the shared clock, and SetUp runs again once that
        // world is current, so no board carries over from the case before.
        engine::World local(&clock);
        local.MakeCurrent();
        SetUp();
        EXPECT_EQ(Finale(c.moves, c.difficulty, c.step, c.specials), c.coins);
    }
}

TEST_F(ClearCoinsTest, TheFinaleCountsSpecialsByKindAndAnEmptyMoveTableGivesNoMoveCoins) {
    DataManager::GameInfo().gameResultCalcTable.remainMoveValueList.clear();
    // Seven moves add nothing here, and the two specials add 10 + 10, which stays below the cap of
    // 50.
    EXPECT_EQ(Finale(7, 1, 0, true), 100 + 20);
    ASSERT_TRUE(scene.finale->GetRemainSpecialBlocks().has_value());
    EXPECT_EQ(*scene.finale->GetRemainSpecialBlocks(), (std::array<int32_t, 4>{1, 1, 0, 0}));
}

TEST(AnalyticsRowTime, TwentyFourHourStampsAndTheSessionIdCarryTheMonth) {
    using namespace std::chrono;
    // 2021-03-05 14:07:09 UTC.
    const VexaFramework::DateTime moment{sys_days{year{2021} / 3 / 5} + hours{14} + minutes{7} + seconds{9}};
    IngamePlayDataBigQuery row;
    // Set before SetTime, as the session id is the uid followed by the stamp: two digits each for
    // year, month, day, hour, minute and second.
    row.uid = "u42";
    row.SetTime(moment);
    EXPECT_EQ(row.date, "210305140709");
    EXPECT_EQ(row.session_id, "u42210305140709");
    const auto json = row.ToJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys.front(), "uid");
    EXPECT_EQ(keys.back(), "play_count");
    EXPECT_EQ(json["platform"], "android");
    // No level filled this row, so it shows the field's default; a row saved by a running level
    // carries the level's own date.
    EXPECT_EQ(json["last_update_date"], "2020-03-19 07:27:56");
}

TEST(AnalyticsRowPlainJson, ReadsAsTheParsedTextOfTheOrderedRow) {
    // The level-end report carries each row in the plain JSON type: the same values, and the same
    // number kinds, as the ordered row's text parsed back (negative counts, empty and non-ASCII
    // texts included), so that the report's text does not depend on how the row was converted.
    IngamePlayDataBigQuery plain;
    IngamePlayDataBigQuery odd;
    odd.uid = "joueur-\xC3\xA9t\xC3\xA9";
    odd.gid = 60;
    odd.move = -1;
    odd.t_1 = "b1";
    odd.t_1_count = -3;
    odd.t_2 = "tsf1g";
    odd.t_2_count = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no literal of its own.
    odd.obs_count = -2147483647 - 1;
    odd.action = static_cast<int32_t>(BIGQUERY_ACTION::FAIL);
    odd.nation = "\"KR\"\\";
    odd.SetTime(VexaFramework::DateTime{});
    for (const IngamePlayDataBigQuery* row : {&plain, &odd}) {
        const nlohmann::json parsed = nlohmann::json::parse(row->ToJson().dump());
        const nlohmann::json built = row->ToPlainJson();
        EXPECT_EQ(built.dump(), parsed.dump());
        ASSERT_EQ(built.size(), parsed.size());
        // Equal text does not prove equal kinds: the parser stores a non-negative integer as
        // unsigned and a negative one as signed, yet both print alike. The size check above keeps
        // at() from meeting a missing key.
        for (const auto& [key, value] : parsed.items()) EXPECT_EQ(built.at(key).type(), value.type()) << key;
    }
}

TEST_F(ClearCoinsTest, RowsStampTheLevelThePlayerAndTheClock) {
    DataManager::UserInfo().SetTVUID("p7");
    DataManager::StatisticInfo().current_level_try_count = 3;
    LevelData level = Record(PlainRows(), 12, "b1_3/b2_4");
    level.last_update_date = "2026-12-01 10:00:00";
    Start(level);
    // A fixed clock makes the stamp exact; it has to be in place before the row is saved, since
    // the row takes its time then.
    scene.storage->utcNow = [] {
        using namespace std::chrono;
        return VexaFramework::DateTime{sys_days{year{2026} / 12 / 27} + hours{23} + minutes{59} + seconds{1}};
    };
    scene.storage->SaveBigqueryData(BIGQUERY_ACTION::LEVEL_START);
    const IngamePlayDataBigQuery& row = scene.storage->BigQueriesDatas().back();
    EXPECT_EQ(row.uid, "p7");
    EXPECT_EQ(row.date, "261227235901");
    EXPECT_EQ(row.session_id, "p7261227235901");
    EXPECT_EQ(row.last_update_date, "2026-12-01 10:00:00");
    EXPECT_EQ(row.play_count, 3);
    EXPECT_EQ(row.move, 12);
    EXPECT_EQ(row.t_2, "b2");
    EXPECT_EQ(row.t_2_count, 4);
}

TEST_F(ClearCoinsTest, BalancingNeverLeavesFewerThanOneStartingMove) {
    // The streak picks the entry, counted from one: two wins take the second 30, and 8 - 30 = -22
    // is raised to 1.
    DataManager::GameInfo().gameMoveSuccess = {DynamicBalancingData{1, {30, 30}}};
    DataManager::StatisticInfo().current_level_success_count = 2;
    Start(Record(PlainRows(), 8, "b1_3"));
    EXPECT_EQ(scene.storage->moveCount.Value(), 1) << "8 - 30 is floored at 1";

    engine::World local(&clock);
    local.MakeCurrent();
    DataManager::GameInfo().gameMoveFail = {DynamicBalancingData{1, {4}}};
    // The win streak is cleared because wins are looked at before losses; one loss then takes the
    // first entry, 8 + 4 = 12.
    DataManager::StatisticInfo().current_level_success_count = 0;
    DataManager::StatisticInfo().current_level_fail_count = 1;
    Start(Record(PlainRows(), 8, "b1_3"));
    EXPECT_EQ(scene.storage->moveCount.Value(), 12) << "a loss streak adds moves";
}

}  // namespace
}  // namespace levelplay

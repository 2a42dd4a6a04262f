// The level cache's window kept ahead of the player through the server, and records fetched on
// their own.
#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "level/flow/LevelCache.h"

namespace levelplay {
namespace {

// Tests how the store of level records is topped up from the server and how a single fetched
// record enters it. Cache fills the store with a known range, the window check is then called, and
// the scripted server answers or fails the request. The store is shared static data, so each test
// sets its contents first.
class LevelCacheTest : public LevelFlowFixture {
protected:
    static nlohmann::json Levels(int from, int to) {
        nlohmann::json list = nlohmann::json::array();
        // Both ends are included, so Levels(10, 12) gives three records.
        for (int gid = from; gid <= to; ++gid) {
            LevelData level = Record(PlainRows());
            level.gid = gid;
            list.push_back(level.ToJson());
        }
        return list;
    }
    void Cache(int from, int to) {
        GameLevelDataContainer& cache = DataManager::LevelData();
        cache.levelDataList.clear();
        // The records pass through JSON, the same form in which the scripted reply delivers them.
        for (const auto& json : Levels(from, to))
            cache.levelDataList.push_back(LevelData::FromJson(json, "test"));
    }
};

TEST_F(LevelCacheTest, TheWindowAsksForWhatIsMissingAndTheReplyFillsIt) {
    DataManager::LevelData().levelDataList.clear();
    bool completed = false;
    LevelCache::CheckAndUpdateLevelDataFrom(0, 10, 1000, [&] { completed = true; });
    ScriptedServer::Request* ask = WaitFor("/game/get_new_game_data");
    ASSERT_NE(ask, nullptr);
    // The window reaches 300 levels past its start: 10 + 300 = 310.
    EXPECT_EQ(ask->Json()["from_level"], 10);
    EXPECT_EQ(ask->Json()["to_level"], 310);
    server.Answer(*ask, ScriptedServer::Ok(Levels(10, 12), {{"game_level_version", 3}}));
    ASSERT_TRUE(RunUntil([&] { return completed; }, 60));
    EXPECT_EQ(DataManager::LevelData().currentLevelDataVersion, 3);
    // The reply holds fewer levels than were asked for, and the store simply ends at the last one
    // received.
    EXPECT_EQ(DataManager::LevelData().maxLevelStored(), 12);
    DataManager::UserInfo().myInfo.current_game_level = 11;
    ASSERT_NE(LevelCache::GetNowLevelData(), nullptr);
    EXPECT_EQ(LevelCache::GetNowLevelData()->gid, 11);
}

TEST_F(LevelCacheTest, AFullWindowAsksNothingAndAFailedRequestChangesNothing) {
    // Levels 5 to 304 are exactly 300 records, which is a full window for a player at 5.
    Cache(5, 304);
    bool completed = false;
    LevelCache::CheckAndUpdateLevelDataFrom(0, 5, 1000, [&] { completed = true; });
    // No step has run yet, so with nothing to fetch the callback is called within the call itself.
    EXPECT_TRUE(completed);
    Step(10);
    EXPECT_EQ(server.Find("/game/get_new_game_data"), nullptr);

    Cache(5, 10);
    completed = false;
    LevelCache::CheckAndUpdateLevelDataFrom(0, 7, 1000, [&] { completed = true; });
    ScriptedServer::Request* ask = WaitFor("/game/get_new_game_data");
    ASSERT_NE(ask, nullptr);
    // The request starts at the last stored level, 10, and not at the player's level 7.
    EXPECT_EQ(ask->Json()["from_level"], 10);
    server.Fail(*ask);
    ASSERT_TRUE(RunUntil([&] { return completed; }, 60));
    // Levels 5 and 6 lie behind the player and are gone although the request failed; 7 to 10 stay,
    // and the callback still comes.
    EXPECT_EQ(DataManager::LevelData().minLevelStored(), 7);
    EXPECT_EQ(DataManager::LevelData().maxLevelStored(), 10);
}

TEST_F(LevelCacheTest, ARecordFetchedOnItsOwnWinsForItsLevelAndIsPublished) {
    Cache(50, 60);
    LevelData fetched = Record(PlainRows(), 33);
    fetched.gid = 57;
    int heard = 0;
    // Counts only messages for level 57, so one call must publish that record exactly once.
    VexaFramework::Connection c = DataManager::LevelData().levelDataFromServerSubject.Connect(
        [&](const LevelData& m) { heard += m.gid == 57; });
    LevelCache::UpdateLevelData(fetched);
    EXPECT_EQ(heard, 1);
    ASSERT_NE(DataManager::LevelData().GetLevelData(57), nullptr);
    EXPECT_EQ(DataManager::LevelData().GetLevelData(57)->move, 33);
}

}  // namespace
}  // namespace levelplay

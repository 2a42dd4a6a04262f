// The first login of a run against a server whose record grants unlimited life: the device keeps
// its own lives record, takes the unlimited-life end from the reply, and a level start then
// spends no life.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "level/popups/LevelStartPopup.h"
#include "tests/support/GameStartFixture.h"

namespace {

namespace fs = std::filesystem;

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

class FirstLoginLivesTest : public testsupport::GameStartFixture {
protected:
    FirstLoginLivesTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}
};

TEST_F(FirstLoginLivesTest, UnlimitedLifeOfTheServersRecordHoldsFromTheFirstLogin) {
    // The server's new players come with an hour of unlimited life.
    server.Stop();
    const fs::path content = root / "content";
    fs::copy(engine::Assets::ContentPath(), content, fs::copy_options::recursive);
    nlohmann::json newUser = ReadJson(content / "gamedata" / "new_user.json");
    newUser["myInfo"]["myLifeList"] = {{{"iid", 19}, {"item_cnt", 1}, {"expire_remain_time", 3600}}};
    std::ofstream(content / "gamedata" / "new_user.json") << newUser.dump();
    ASSERT_TRUE(
        server.Start({.port = 0, .db = root / "server.db", .content = content, .logRequests = false}));

    // The device has 2 lives and no unlimited life of its own.
    nlohmann::json device = ReadJson(engine::Assets::ContentPath() / "Plumvane" / "cacheUserInfo.dat");
    const int64_t before = UnixNow();
    device["lifeData"] = {
        {"life_count", 2}, {"remainTime", 1000}, {"unlimitedLifeEndDate", -1}, {"lastUpdatedDate", before}};
    std::ofstream(data / "cacheUserInfo.dat") << device.dump();

    Options options;
    options.server = server.BaseUrl();
    GameStartup startup;
    ASSERT_TRUE(startup.Prepare(options));
    engine::World world;
    startup.Install(world);
    ASSERT_EQ(GameStartup::RunUntilScene(world, "_2_Lobby", 36000), 0);

    const LifeInfo& life = DataManager::UserInfo().lifeData;
    EXPECT_EQ(life.life_count, 2);
    // An hour from the login (a second either way for the clocks' rounding).
    EXPECT_GE(life.unlimitedLifeEndDate, before + 3600 - 1);
    EXPECT_LE(life.unlimitedLifeEndDate, UnixNow() + 3600 + 1);
    EXPECT_GT(LifeSystem::Instance()->UnlimitedLifeTimeLeft(), 3500);

    const LevelData* level =
        DataManager::LevelData().GetLevelData(DataManager::UserInfo().GetCurrentGameLevel());
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(LevelStartPopup::StartLevel(*level));
    EXPECT_EQ(life.life_count, 2);
    world.NotifyApplicationQuit();
}

}  // namespace

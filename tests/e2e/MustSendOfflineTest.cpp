// Must-send messages made offline reach the server exactly once: a level started and won while
// the device is offline is parked in the must-send store, delivered by the next online start
// before its login, and not again by the start after that (the server's database shows it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "net/NetworkMessageFunctions.h"
#include "tests/support/GameStartFixture.h"

namespace {

namespace fs = std::filesystem;
using VexaFramework::Network::NetLevelEndParams;
using VexaFramework::Network::NetworkMessageFunctions;

class MustSendOfflineTest : public testsupport::GameStartFixture {
protected:
    MustSendOfflineTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}

    // One run of the game to the lobby; `inLobby` runs there, then the game loses focus (which
    // writes the caches and the must-send store) and ends.
    void Session(bool offline, const std::function<void(engine::World&)>& inLobby = {}) {
        Options options;
        options.server = server.BaseUrl();
        options.offline = offline;
        GameStartup startup;
        ASSERT_TRUE(startup.Prepare(options));
        engine::World world;
        startup.Install(world);
        ASSERT_EQ(GameStartup::RunUntilScene(world, "_2_Lobby", 36000), 0);
        if (inLobby)
            inLobby(world);
        world.NotifyApplicationFocus(false);
    }

    // The server's own record of the one player: current level and applied must-send events.
    struct ServerState {
        int players = 0;
        int level = 0;
        int appliedEvents = 0;
    };
    ServerState Server() {
        ServerState state;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((root / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT user_json FROM players", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++state.players;
            auto user = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const auto& info = user.contains("myInfo") ? user["myInfo"] : user;
            state.level = info.value("current_game_level", 0);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM applied_events", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            state.appliedEvents = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return state;
    }
};

TEST_F(MustSendOfflineTest, ALevelWonOfflineReachesTheServerOnceAtTheNextOnlineStart) {
    Session(false);  // the player is made on the server
    const ServerState before = Server();
    ASSERT_EQ(before.players, 1);
    ASSERT_GE(before.level, 1);

    Session(true, [&](engine::World& world) {
        int answered = 0;
        const int32_t gid = DataManager::MyInfo().GetCurrentGameLevel();
        NetworkMessageFunctions::Net_LevelStart(gid, [&](bool) { ++answered; });
        NetLevelEndParams end;
        end.gid = gid;
        end.gameResult = true;
        end.earnCoins = 10;
        end.remainMoves = 3;
        NetworkMessageFunctions::Net_LevelEnd(
            end, [&](VexaFramework::Network::NetDelivery, int32_t) { ++answered; });
        auto http = world.GetService<engine::HttpClient>();
        for (int i = 0; i < 600 && answered < 2; ++i) {
            world.StepFrame(1.0 / 60);
            http->WaitForActivity(1);
        }
        EXPECT_EQ(answered, 2);  // the offline continuations ran
    });
    EXPECT_EQ(Server().level, before.level) << "nothing reached the server while offline";
    EXPECT_GT(fs::file_size(root / "data/MustSendMessages.dat"), 2u);

    Session(false);
    const ServerState delivered = Server();
    EXPECT_EQ(delivered.players, 1) << "the re-send made a second player";
    EXPECT_EQ(delivered.level, before.level + 1);
    EXPECT_EQ(delivered.appliedEvents, 2);

    Session(false);
    const ServerState again = Server();
    EXPECT_EQ(again.level, before.level + 1);
    EXPECT_EQ(again.appliedEvents, 2);
}

}  // namespace

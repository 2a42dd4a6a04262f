// The server process killed at any moment of its writes leaves a database that opens, passes
// its integrity check, and holds each effect exactly with its event id.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "NestwellPaths.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace nestwell::server::test {
namespace {

using nlohmann::json;

struct Child {
    pid_t pid = -1;
    int port = 0;
};

// Each lobby video pays this many jewels (content/server/server.json `lobby_jewel_reward`); the
// test's effect is a message that applies alike every time it is sent with a new event id.
constexpr int kLobbyJewelReward = 1;

// Starts nestwell-server on a free port and reads the port from its first line.
Child Spawn(const std::filesystem::path& db) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string dbText = db.string();
    std::string content = NESTWELL_CONTENT_DIR;
    const char* args[] = {NESTWELL_SERVER_EXE, "--port",        "0",    "--db", dbText.c_str(),
                          "--content",         content.c_str(), nullptr};
    Child child;
    EXPECT_EQ(
        posix_spawn(&child.pid, NESTWELL_SERVER_EXE, &actions, nullptr, const_cast<char**>(args), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[256];
    while (out && fgets(line, sizeof line, out)) {
        if (std::sscanf(line, "port %d", &child.port) == 1)
            break;
    }
    if (out)
        fclose(out);
    return child;
}

void Kill(Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
}

json Login(httplib::Client& client) {
    json body = {{"messageIdx", 1},     {"messageType", 102},
                 {"version", 1},        {"uri", "/auth/login"},
                 {"tv_uid", ""},        {"device_id", "crash-device"},
                 {"device", "android"}, {"isFromFailedCache", false},
                 {"adID", ""},          {"fb_uid", ""},
                 {"fb_name", ""},       {"apple_uid", ""}};
    auto reply = client.Post("/api/auth/login", body.dump(), "application/json");
    if (!reply || reply->status != 200)
        return {};
    return json::parse(reply->body);
}

TEST(CrashTest, KilledMidWriteLeavesAConsistentDatabase) {
    std::random_device seed;
    std::mt19937 random(seed());
    auto dir = std::filesystem::temp_directory_path() / ("nestwell-crash-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    auto db = dir / "server.db";

    int sent = 0;
    int total = 0;
    int startJewels = 0;
    for (int round = 0; round < 8; ++round) {
        Child child = Spawn(db);
        ASSERT_GT(child.port, 0);
        httplib::Client client("127.0.0.1", child.port);
        json login = Login(client);
        ASSERT_TRUE(login.contains("session_token")) << round;
        std::string tvUid = login["data"]["myInfo"]["tv_uid"];
        std::string token = login["session_token"];
        if (round == 0)
            startJewels = login["data"]["myInfo"]["cash"];

        // Several writers at once, and the kill lands somewhere among their transactions.
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        std::atomic<int> next{sent};
        std::atomic<int> answered{0};
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([&, port = child.port] {
                httplib::Client writer("127.0.0.1", port);
                while (!stop) {
                    int n = next++;
                    json body = {{"messageIdx", n},
                                 {"messageType", 307},
                                 {"version", 1},
                                 {"uri", "/ad/get_reward_new"},
                                 {"tv_uid", tvUid},
                                 {"device_id", "crash-device"},
                                 {"device", "android"},
                                 {"isFromFailedCache", true},
                                 {"session_token", token},
                                 {"eventId", "event-" + std::to_string(n)},
                                 {"aid", 7}};
                    if (!writer.Post("/api/ad/get_reward_new", body.dump(), "application/json"))
                        break;
                    ++answered;
                }
            });
        // The kill comes after a random number of answered writes, with more in flight.
        const int target = 1 + static_cast<int>(random() % 150);
        while (answered < target) std::this_thread::yield();
        Kill(child);
        stop = true;
        for (auto& writer : writers) writer.join();
        sent = next;

        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
        auto scalar = [&](const char* sql) {
            sqlite3_stmt* stmt = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
            EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sql;
            std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
            return value;
        };
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok") << round;
        int applied = std::stoi(scalar("SELECT COUNT(*) FROM applied_events WHERE message_type = 307"));
        json user = json::parse(scalar("SELECT user_json FROM players WHERE device_id = 'crash-device'"));
        EXPECT_EQ(user["myInfo"]["cash"].get<int>(), startJewels + applied * kLobbyJewelReward) << round;
        total = applied;
        sqlite3_close(handle);
    }
    // Writes went through between the kills.
    EXPECT_GT(total, 8);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace nestwell::server::test

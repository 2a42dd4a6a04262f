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
#include "TestPostgres.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/io/Hmac.h"

extern char** environ;

namespace nestwell::server::test {
namespace {

using nlohmann::json;

struct Child {
    pid_t pid = -1;
    int port = 0;
};

// The ad network's key the test signs its videos with, written beside the database where the
// server reads it.
constexpr const char* kAdViewKey = "crash-test-ad-view-key";

// Starts nestwell-server on a free port over `content` and the database `db` (a file or a
// PostgreSQL URL), with the keys in `keyDir`, and reads the port from its first line.
Child Spawn(const std::string& db, const std::filesystem::path& contentDir,
            const std::filesystem::path& keyDir) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string content = contentDir.string();
    std::string key = (keyDir / "store_receipt.key").string();
    const char* args[] = {
        NESTWELL_SERVER_EXE,  "--port",    "0",    "--db", db.c_str(), "--content", content.c_str(),
        "--receipt-key-file", key.c_str(), nullptr};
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

// The shipped content, with the battery for a video unlimited per day (the views' limit and the
// spin's batteries a day; every write is one), and
// the ad network's key beside it where the server reads its keys.
std::filesystem::path UnlimitedVideoContent(const std::filesystem::path& dir) {
    auto content = dir / "content";
    std::filesystem::copy(NESTWELL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        std::ifstream in(content / "server" / "server.json");
        json settings = json::parse(in);
        settings["spin_ad_view_limit"] = 0;
        std::ofstream(content / "server" / "server.json", std::ios::trunc) << settings.dump();
    }
    {
        std::ifstream in(content / "server" / "spin.json");
        json spin = json::parse(in);
        spin["ad_batteries_per_day"] = 1'000'000;
        std::ofstream(content / "server" / "spin.json", std::ios::trunc) << spin.dump();
    }
    std::ofstream(dir / "ad_view.key") << kAdViewKey << "\n";
    return content;
}

// A battery-for-video message of the player, with a view the ad network signed at `viewTime` (a
// message sent again must be the same message, its time included).
json SignedVideo(int n, const std::string& tvUid, const std::string& device, const std::string& token,
                 const std::string& eventId, int64_t viewTime) {
    json body = {{"messageIdx", n},
                 {"messageType", 518},
                 {"version", 1},
                 {"uri", "/ad/view"},
                 {"tv_uid", tvUid},
                 {"device_id", device},
                 {"device", "android"},
                 {"isFromFailedCache", true},
                 {"session_token", token},
                 {"eventId", eventId},
                 {"aid", 1}};
    const std::string view = json{
        {"viewId", "view-" + eventId},
        {"player", tvUid},
        {"placement", "Spin"},
        {"adUnit", "crash"},
        {"time", viewTime}}.dump();
    body["view_data"] = view;
    body["view_signature"] = engine::Hmac::Sha256Hex(kAdViewKey, view);
    return body;
}

void Kill(Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
}

json Login(httplib::Client& client, const std::string& device = "crash-device") {
    json body = {
        {"messageIdx", 1}, {"messageType", 102},  {"version", 1},        {"uri", "/auth/login"},
        {"tv_uid", ""},    {"device_id", device}, {"device", "android"}, {"isFromFailedCache", false},
        {"adID", ""},      {"fb_uid", ""},        {"fb_name", ""},       {"apple_uid", ""}};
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
    std::string db = (dir / "server.db").string();
    if (TestPostgres::Wanted()) {
        std::string whyNot;
        TestPostgres* cluster = TestPostgres::Shared(&whyNot);
        if (!cluster)
            GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
        db = cluster->NewDatabase();
    }
    const std::filesystem::path content = UnlimitedVideoContent(dir);

    int sent = 0;
    int total = 0;
    int startBatteries = 0;
    for (int round = 0; round < 8; ++round) {
        Child child = Spawn(db, content, dir);
        ASSERT_GT(child.port, 0);
        httplib::Client client("127.0.0.1", child.port);
        json login = Login(client);
        ASSERT_TRUE(login.contains("session_token")) << round;
        std::string tvUid = login["data"]["myInfo"]["tv_uid"];
        std::string token = login["session_token"];
        if (round == 0)
            startBatteries = login["data"]["myInfo"]["battery"];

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
                                 {"messageType", 518},
                                 {"version", 1},
                                 {"uri", "/ad/view"},
                                 {"tv_uid", tvUid},
                                 {"device_id", "crash-device"},
                                 {"device", "android"},
                                 {"isFromFailedCache", true},
                                 {"session_token", token},
                                 {"eventId", "event-" + std::to_string(n)},
                                 {"aid", 1}};
                    const std::string view = json{{"viewId", "view-" + std::to_string(n)},
                                                  {"player", tvUid},
                                                  {"placement", "Spin"},
                                                  {"adUnit", "crash"},
                                                  {"time", static_cast<int64_t>(std::time(nullptr))}}
                                                 .dump();
                    body["view_data"] = view;
                    body["view_signature"] = engine::Hmac::Sha256Hex(kAdViewKey, view);
                    if (!writer.Post("/api/ad/view", body.dump(), "application/json"))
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

        int applied = 0;
        json user;
        if (TestPostgres::Wanted()) {
            applied =
                std::stoi(TestPostgres::Shared()
                              ->Query(db, "SELECT COUNT(*) FROM applied_events WHERE message_type = 518")
                              .value());
            user =
                json::parse(TestPostgres::Shared()
                                ->Query(db, "SELECT user_json FROM players WHERE device_id = 'crash-device'")
                                .value());
        } else {
            sqlite3* handle = nullptr;
            ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
            auto scalar = [&](const char* sql) {
                sqlite3_stmt* stmt = nullptr;
                EXPECT_EQ(sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
                EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sql;
                std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                sqlite3_finalize(stmt);
                return value;
            };
            EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok") << round;
            applied = std::stoi(scalar("SELECT COUNT(*) FROM applied_events WHERE message_type = 518"));
            user = json::parse(scalar("SELECT user_json FROM players WHERE device_id = 'crash-device'"));
            sqlite3_close(handle);
        }
        EXPECT_EQ(user["myInfo"]["battery"].get<int>(), startBatteries + applied) << round;
        total = applied;
    }
    // Writes went through between the kills.
    EXPECT_GT(total, 8);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Several server processes over one PostgreSQL database share nothing but it: every event sent
// to both of them at once, by many clients, is applied once, and both answer it alike.
TEST(ServerProcessesTest, TwoProcessesOverOneDatabaseApplyEachEventOnce) {
    if (!TestPostgres::Wanted())
        GTEST_SKIP() << "several processes share a PostgreSQL database only";
    std::string whyNot;
    TestPostgres* cluster = TestPostgres::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
    std::random_device seed;
    auto dir = std::filesystem::temp_directory_path() / ("nestwell-processes-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    const std::string db = cluster->NewDatabase();
    const std::filesystem::path content = UnlimitedVideoContent(dir);
    Child first = Spawn(db, content, dir);
    Child second = Spawn(db, content, dir);
    ASSERT_GT(first.port, 0);
    ASSERT_GT(second.port, 0);
    httplib::Client loginClient("127.0.0.1", first.port);
    json login = Login(loginClient, "two-process-device");
    ASSERT_TRUE(login.contains("session_token"));
    const std::string tvUid = login["data"]["myInfo"]["tv_uid"];
    const std::string token = login["session_token"];
    const int startBatteries = login["data"]["myInfo"]["battery"];

    constexpr int kEvents = 120;
    const int64_t viewTime = static_cast<int64_t>(std::time(nullptr));
    std::vector<std::array<std::string, 2>> replies(kEvents);
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    // Each event goes to both processes from two threads at once; the threads of a pair start from
    // opposite processes, so the same player's row is written by both at the same moment.
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            httplib::Client a("127.0.0.1", first.port);
            httplib::Client b("127.0.0.1", second.port);
            for (int n = w % 4; n < kEvents; n += 4) {
                json body = SignedVideo(n, tvUid, "two-process-device", token, "shared-" + std::to_string(n),
                                        viewTime);
                httplib::Client& client = (w < 4) ? a : b;
                // A message whose batch kept losing its race is not answered; the device sends it
                // again, as it does every undelivered must-send message.
                auto reply = client.Post("/api/ad/view", body.dump(), "application/json");
                for (int again = 0; again < 20 && (!reply || reply->status != 200); ++again)
                    reply = client.Post("/api/ad/view", body.dump(), "application/json");
                if (!reply || reply->status != 200) {
                    ++failures;
                    continue;
                }
                json answer = json::parse(reply->body);
                answer.erase("messageIdx");
                replies[static_cast<size_t>(n)][w < 4 ? 0 : 1] = answer.dump();
            }
        });
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    for (int n = 0; n < kEvents; ++n)
        EXPECT_EQ(replies[static_cast<size_t>(n)][0], replies[static_cast<size_t>(n)][1]) << "event " << n;

    const int applied = std::stoi(
        cluster->Query(db, "SELECT COUNT(*) FROM applied_events WHERE event_id LIKE 'shared-%'").value());
    const json user = json::parse(
        cluster->Query(db, "SELECT user_json FROM players WHERE device_id = 'two-process-device'").value());
    EXPECT_EQ(applied, kEvents);
    EXPECT_EQ(user["myInfo"]["battery"].get<int>(), startBatteries + applied);
    Kill(first);
    Kill(second);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace nestwell::server::test

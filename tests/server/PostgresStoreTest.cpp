// The PostgreSQL store's batches: a unit of work hears of success only when its effects were
// committed, also when another unit of its batch keeps losing its race until the batch gives up;
// a unit kept waiting for a row another process holds runs again, and is applied once; and the
// other units of its batch do not wait for it.
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestPostgres.h"
#include "server/store/PostgresPlayerStore.h"

namespace nestwell::server::test {
namespace {

// A fresh database of the shared throwaway cluster and a store over it; skipped where the
// suite runs on SQLite or no PostgreSQL is installed.
class PostgresStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestPostgres::Wanted())
            GTEST_SKIP() << "the PostgreSQL store's own test";
        std::string whyNot;
        cluster = TestPostgres::Shared(&whyNot);
        if (!cluster)
            GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
        url = cluster->NewDatabase();
        store = std::make_unique<PostgresPlayerStore>(url, 1'800'000'000);
    }

    // What the store tells of a unit of work, once it has run it.
    std::future<std::exception_ptr> Told(std::function<void()> work) {
        auto done = std::make_shared<std::promise<std::exception_ptr>>();
        auto future = done->get_future();
        store->Apply(std::move(work), [done](std::exception_ptr error) { done->set_value(error); });
        return future;
    }
    // A unit that makes the player with no wins yet.
    std::function<void()> MakePlayer(const std::string& id) {
        return [this, id] {
            PlayerRecord player;
            player.tvUid = id;
            player.deviceId = "device";
            player.user = player.career = player.special = nlohmann::json::object();
            player.state = {{"wins", 0}};
            store->Insert(player);
        };
    }
    // A unit that adds a win to the player's record.
    std::function<void()> Win(const std::string& id) {
        return [this, id] {
            std::optional<PlayerRecord> player = store->Find(id);
            ASSERT_TRUE(player);
            player->state["wins"] = player->state["wins"].get<int>() + 1;
            store->Update(*player);
        };
    }
    std::string Stored(const std::string& id) {
        return cluster->Query(url, "SELECT state_json FROM players WHERE tv_uid = '" + id + "'")
            .value_or("?");
    }

    TestPostgres* cluster = nullptr;
    std::string url;
    std::unique_ptr<PostgresPlayerStore> store;
};

TEST_F(PostgresStoreTest, AUnitIsToldOfSuccessOnlyWhenItsEffectsWereCommitted) {
    // Pairs sent back to back, so that some share a batch: the second of each always loses its
    // race, so its batch is run again until the store gives up on it.
    std::vector<std::future<bool>> told;
    for (int i = 0; i < 20; ++i) {
        auto ok = std::make_shared<std::promise<bool>>();
        told.push_back(ok->get_future());
        store->Apply(
            [this, i] {
                PlayerRecord player;
                player.tvUid = std::to_string(1'000'000'000 + i);
                player.deviceId = "device-" + std::to_string(i);
                player.user = player.career = player.special = player.state = nlohmann::json::object();
                store->Insert(player);
            },
            [ok](std::exception_ptr error) { ok->set_value(error == nullptr); });
        store->Apply([] { throw pqxx::serialization_failure("a race lost on purpose"); },
                     [](std::exception_ptr error) { EXPECT_NE(error, nullptr); });
    }
    for (int i = 0; i < 20; ++i) {
        const bool success = told[static_cast<size_t>(i)].get();
        const std::string id = std::to_string(1'000'000'000 + i);
        const std::string stored =
            cluster->Query(url, "SELECT COUNT(*) FROM players WHERE tv_uid = '" + id + "'").value_or("?");
        EXPECT_EQ(stored, success ? "1" : "0") << "player " << i << (success ? " told stored" : " told lost");
    }
}

TEST_F(PostgresStoreTest, AUnitKeptWaitingForARowAnotherProcessHoldsRunsAgainAndIsAppliedOnce) {
    const std::string id = "1000000001";
    ASSERT_EQ(Told(MakePlayer(id)).get(), nullptr);

    // Another process holds the player's row for several of the store's lock waits, then lets go.
    pqxx::connection other(url);
    pqxx::work holder(other);
    holder.exec("UPDATE players SET device_id = device_id WHERE tv_uid = '" + id + "'");
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        holder.commit();
    });
    const std::exception_ptr error = Told(Win(id)).get();
    release.join();
    EXPECT_EQ(error, nullptr) << "a wait for a row was answered as a failure";
    EXPECT_EQ(Stored(id), R"({"wins":1})");
}

TEST_F(PostgresStoreTest, AUnitHeldUpByAnotherProcessDoesNotHoldUpTheRestOfItsBatch) {
    const std::string held = "1000000001";
    const std::string free = "1000000002";
    for (const std::string& id : {held, free}) ASSERT_EQ(Told(MakePlayer(id)).get(), nullptr);

    pqxx::connection other(url);
    pqxx::work holder(other);
    holder.exec("UPDATE players SET device_id = device_id WHERE tv_uid = '" + held + "'");
    // The store's worker is kept inside a unit while the two wins queue, so that they make one batch.
    std::promise<void> gateOpen;
    std::shared_future<void> gate = gateOpen.get_future().share();
    auto gated = Told([gate] { gate.wait(); });
    auto heldWin = Told(Win(held));
    auto freeWin = Told(Win(free));
    gateOpen.set_value();
    ASSERT_EQ(gated.get(), nullptr);
    // The free player's win is told while the other row is still held (the wait only guards
    // against a store that never tells it).
    const bool toldWhileHeld = freeWin.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    holder.commit();
    EXPECT_TRUE(toldWhileHeld) << "one unit's wait for a row held up the rest of its batch";
    EXPECT_EQ(freeWin.get(), nullptr);
    EXPECT_EQ(Stored(free), R"({"wins":1})");
    // The held player's win goes on trying once the row is let go; on a machine slow enough that
    // its tries ran out first, it is told so and nothing of it is kept (the device sends it again).
    const bool heldApplied = heldWin.get() == nullptr;
    EXPECT_EQ(Stored(held), heldApplied ? R"({"wins":1})" : R"({"wins":0})");
}

}  // namespace
}  // namespace nestwell::server::test

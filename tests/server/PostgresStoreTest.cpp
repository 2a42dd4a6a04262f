// The PostgreSQL store's batches: a unit of work hears of success only when its effects were
// committed, also when another unit of its batch keeps losing its race until the batch gives up.
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <future>
#include <string>
#include <vector>

#include "TestPostgres.h"
#include "server/store/PostgresPlayerStore.h"

namespace nestwell::server::test {
namespace {

TEST(PostgresStoreTest, AUnitIsToldOfSuccessOnlyWhenItsEffectsWereCommitted) {
    if (!TestPostgres::Wanted())
        GTEST_SKIP() << "the PostgreSQL store's own test";
    std::string whyNot;
    TestPostgres* cluster = TestPostgres::Shared(&whyNot);
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
    const std::string url = cluster->NewDatabase();
    PostgresPlayerStore store(url, 1'800'000'000);
    // Pairs sent back to back, so that some share a batch: the second of each always loses its
    // race, so its batch is run again until the store gives up on it.
    std::vector<std::future<bool>> told;
    for (int i = 0; i < 20; ++i) {
        auto ok = std::make_shared<std::promise<bool>>();
        told.push_back(ok->get_future());
        store.Apply(
            [&store, i] {
                PlayerRecord player;
                player.tvUid = std::to_string(1'000'000'000 + i);
                player.deviceId = "device-" + std::to_string(i);
                player.user = player.career = player.special = player.state = nlohmann::json::object();
                store.Insert(player);
            },
            [ok](std::exception_ptr error) { ok->set_value(error == nullptr); });
        store.Apply([] { throw pqxx::serialization_failure("a race lost on purpose"); },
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

}  // namespace
}  // namespace nestwell::server::test

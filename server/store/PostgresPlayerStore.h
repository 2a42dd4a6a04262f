#pragma once
// The players' state in a PostgreSQL database, for several server processes that share it and
// nothing else. One connection and one thread per process run the units of work: the thread takes
// every unit waiting, runs each inside a savepoint of one SERIALIZABLE transaction and commits
// once; a unit that throws is rolled back to its savepoint alone. Where two processes meet (one
// player on two processes, two players in one league room) the database refuses one commit as a
// serialization failure (or a row another process holds is not had within kLockWait), and the whole
// batch runs again from the start after a short random pause, up to kMaxAttempts times; after
// kSplitAfter runs each of its units runs once on its own, and those that meet others again go on.
// Nothing is kept between units: every read is the database's.
//
// The schema is made and upgraded by whichever process starts first (under an advisory lock, so
// processes starting together do not race); `schema_version` records the upgrades done.
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/store/PlayerStore.h"

namespace nestwell::server {

class PostgresPlayerStore : public PlayerStore {
public:
    // Connects to `url` ("postgresql://user@host:port/db?...") and brings the schema up to date;
    // throws std::exception (pqxx's) when it cannot.
    PostgresPlayerStore(const std::string& url, int64_t now);
    // Runs the units still waiting, then disconnects.
    ~PostgresPlayerStore() override;

    // Whether a --db value names a PostgreSQL database rather than an SQLite file.
    static bool IsUrl(const std::string& db);
    // The --db value as a log line may show it: a URL's password (in its user part or as a
    // "password" parameter) becomes "***"; a file name stays as it is.
    static std::string LogName(const std::string& db);

    void Apply(std::function<void()> work, std::function<void(std::exception_ptr)> done) override;

    std::optional<PlayerRecord> Find(const std::string& tvUid) override;
    std::optional<PlayerRecord> FindByDevice(const std::string& deviceId) override;
    void Insert(const PlayerRecord& player) override;
    void Update(const PlayerRecord& player) override;

    std::optional<AppliedEvent> Applied(const std::string& tvUid, const std::string& eventId) override;
    void RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                       const std::string& requestHash, const std::string& reply, int64_t now) override;
    void PruneApplied(int64_t before) override;
    std::optional<StoreOrder> FindOrder(const std::string& orderId) override;
    void RecordOrder(const std::string& orderId, const StoreOrder& order) override;

    LeagueRoom CreateLeagueRoom(int32_t season, int32_t leagueType, int64_t endsAt, uint32_t seed) override;
    std::optional<LeagueRoom> FindLeagueRoom(int64_t roomNum) override;
    std::optional<LeagueRoom> OpenLeagueRoom(int32_t season, int32_t leagueType) override;
    void MarkLeagueRoomSettled(int64_t roomNum) override;
    std::vector<LeagueMember> LeagueMembers(int64_t roomNum) override;
    void PutLeagueMember(const LeagueMember& member) override;
    std::vector<LeagueMember> LeagueMembershipsOf(const std::string& tvUid) override;

    void AddSession(const std::string& tvUid, const std::string& tokenHash, int64_t expiresAt) override;
    bool SessionValid(const std::string& tvUid, const std::string& tokenHash, int64_t now) override;
    void PruneSessions(const std::string& tvUid, int64_t now, int keep) override;

    // Units of work one commit holds at most.
    static constexpr size_t kMaxBatch = 64;
    // Runs of one batch before its units hear of the serialization failure.
    static constexpr int kMaxAttempts = 16;
    // Runs of a batch of several units before each of its units runs on its own.
    static constexpr int kSplitAfter = 3;
    // The longest a batch waits for a row another process holds before it runs again.
    static constexpr const char* kLockWait = "'100ms'";

private:
    struct Unit {
        std::function<void()> work;
        std::function<void(std::exception_ptr)> done;
    };

    void CreateSchema(int64_t now);
    void Run();
    // One run of a batch in one transaction: what each unit threw, and whether it was committed
    // or met another transaction.
    struct Attempt {
        std::vector<std::exception_ptr> errors;
        std::exception_ptr batchError;
        std::exception_ptr raceError;
        bool committed = false;
        bool race = false;
    };
    Attempt RunOnce(std::deque<Unit>& units);
    // Runs a batch until it is committed, or fails otherwise than by meeting another transaction,
    // or has had its attempts; then tells each unit.
    void RunBatch(std::deque<Unit>& units, int attempt = 1);
    void Backoff(int attempt);
    void Tell(std::deque<Unit>& units, Attempt outcome);
    std::optional<PlayerRecord> FindWhere(const char* statement, const std::string& value);

    // The connection and the transaction of the batch now running (the database library's types
    // stay out of this header).
    struct Db;
    std::string _url;
    std::unique_ptr<Db> _db;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Unit> _waiting;
    bool _stopping = false;
    // The pauses between runs of a batch that met another transaction (the worker's only).
    std::minstd_rand _backoff{std::random_device{}()};
    std::thread _worker;
};

}  // namespace nestwell::server

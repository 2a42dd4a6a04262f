#pragma once
// The players' state in one SQLite file (write-ahead log, full sync, parameterised statements
// only). One writer thread runs the units of work: it takes every unit waiting, runs each inside
// a savepoint of one BEGIN IMMEDIATE transaction (a unit that throws is rolled back to its
// savepoint alone), commits once, and only then tells each unit's caller. A message is thus
// answered only after it is on disk, and a burst of messages costs one sync instead of one each.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/store/PlayerStore.h"
#include "server/store/SqliteDatabase.h"

namespace nestwell::server {

class SqlitePlayerStore : public PlayerStore {
public:
    // Opens (or creates) the file and brings its schema up to date; throws SqliteError.
    // `now` (Unix seconds) dates what the upgrade moves into the new columns.
    SqlitePlayerStore(const std::filesystem::path& file, int64_t now);
    // Runs the units still waiting, then closes the file.
    ~SqlitePlayerStore() override;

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
    static constexpr size_t kMaxBatch = 256;
    // Players whose records are kept parsed between messages (the writer thread's own; a record
    // is kept only as it was committed or is about to be).
    static constexpr size_t kCachedPlayers = 4096;

private:
    struct Unit {
        std::function<void()> work;
        std::function<void(std::exception_ptr)> done;
    };

    void CreateSchema(int64_t now);
    // Gives every player whose id is not decimal (the ids of earlier versions) a decimal one,
    // keeping the old id as an alias, inside the caller's transaction.
    void MigratePlayerIds();
    bool HasColumn(const std::string& table, const std::string& column);
    std::optional<PlayerRecord> FindWhere(const std::string& column, const std::string& value);
    void Run();
    void Run(const std::string& sql);
    void RunBatch(std::deque<Unit>& units);

    void Remember(const PlayerRecord& player);

    SqliteDatabase _db;
    std::unordered_map<std::string, PlayerRecord> _cache;
    std::unordered_set<std::string> _unitWrites;   // players the running unit wrote
    std::unordered_set<std::string> _batchWrites;  // players the running batch wrote
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Unit> _waiting;
    bool _stopping = false;
    std::thread _writer;
};

}  // namespace nestwell::server

/*
 * Runs callers' closures on one worker thread against one PostgreSQL connection, grouping those
 * that wait into shared transactions. Apply queues a closure with its callback; Run takes them off
 * in order, RunBatch repeats RunOnce while it meets races, and Tell passes each unit its outcome.
 * The read and write methods reach the database through Db::Tx, which works only while RunOnce has
 * a transaction open, so they belong inside a closure given to Apply. A closure may run several
 * times before its callback is called, so whatever it changes outside the database must bear
 * repeating.
 */
#include "server/store/PostgresPlayerStore.h"

#include <spdlog/spdlog.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/store/PlayerIds.h"

namespace nestwell::server {

namespace {

// One upgrade of the schema: its number and its statements, run in order in one transaction.
struct Migration {
    // CreateSchema skips a version that is not above the highest one recorded, so the numbers must
    // rise along the list.
    int version;
    // Each entry is sent on its own. Adjacent literals join into one statement, and a comma starts
    // the next.
    std::vector<const char*> statements;
};

// The schema, as the upgrades that build it. A database records the upgrades it has had; a new
// one is added at the end and never changed once released.
const std::vector<Migration>& Migrations() {
    // Built on the first call and kept for the life of the process. Within an upgrade, a table
    // comes after those it references, so players is made first.
    static const std::vector<Migration> migrations = {
        {1,
         {"CREATE TABLE players ("
          " seq BIGSERIAL UNIQUE,"
          " tv_uid TEXT PRIMARY KEY,"
          " device_id TEXT NOT NULL,"
          " user_json TEXT NOT NULL,"
          " career_json TEXT NOT NULL,"
          " special_json TEXT NOT NULL,"
          " state_json TEXT NOT NULL)",
          "CREATE INDEX players_device ON players(device_id, seq)",
          "CREATE TABLE applied_events ("
          " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
          " event_id TEXT NOT NULL,"
          " message_type INTEGER NOT NULL,"
          " reply TEXT NOT NULL,"
          " request_hash TEXT NOT NULL DEFAULT '',"
          " applied_at BIGINT NOT NULL,"
          " PRIMARY KEY (tv_uid, event_id))",
          "CREATE INDEX applied_events_time ON applied_events(applied_at)",
          "CREATE TABLE store_orders ("
          " order_id TEXT PRIMARY KEY,"
          " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
          " product_id TEXT NOT NULL,"
          " reply TEXT NOT NULL)",
          "CREATE TABLE sessions ("
          " seq BIGSERIAL UNIQUE,"
          " token_hash TEXT PRIMARY KEY,"
          " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
          " expires_at BIGINT NOT NULL)",
          "CREATE INDEX sessions_player ON sessions(tv_uid, expires_at)"}},
        // The league's rooms, shared between players, and each room's places; the ids players had
        // before ids became decimal numbers (a database made since holds none, the table keeps the
        // two stores alike).
        {2,
         {"CREATE TABLE league_rooms ("
          " room_num BIGINT PRIMARY KEY,"
          " season INTEGER NOT NULL,"
          " league_type INTEGER NOT NULL,"
          " ends_at BIGINT NOT NULL,"
          " seed BIGINT NOT NULL,"
          " settled BOOLEAN NOT NULL DEFAULT FALSE)",
          "CREATE INDEX league_rooms_season ON league_rooms(season, league_type)",
          "CREATE TABLE league_members ("
          " room_num BIGINT NOT NULL REFERENCES league_rooms(room_num),"
          " slot INTEGER NOT NULL,"
          " tv_uid TEXT NOT NULL DEFAULT '',"
          " bot INTEGER NOT NULL DEFAULT -1,"
          " league_point INTEGER NOT NULL DEFAULT 0,"
          " at_level INTEGER NOT NULL DEFAULT 0,"
          " end_level INTEGER NOT NULL DEFAULT 0,"
          " final_rank INTEGER NOT NULL DEFAULT 0,"
          " league_result INTEGER NOT NULL DEFAULT 0,"
          " received BOOLEAN NOT NULL DEFAULT FALSE,"
          " PRIMARY KEY (room_num, slot))",
          "CREATE INDEX league_members_player ON league_members(tv_uid) WHERE tv_uid != ''",
          "CREATE TABLE player_aliases ("
          " old_uid TEXT PRIMARY KEY,"
          " tv_uid TEXT NOT NULL REFERENCES players(tv_uid))"}},
    };
    return migrations;
}

// The advisory lock that keeps two processes from upgrading the schema at once.
constexpr int64_t kSchemaLock = 0x6e657374'77656c6cLL;

// RoomFrom reads these columns by position, so a change of order here must be made there too. The
// trailing space lets a WHERE clause be appended directly.
constexpr const char* kRoomColumns =
    "SELECT room_num, season, league_type, ends_at, seed, settled FROM league_rooms ";
// The order is the one MemberFrom reads by position. Clauses appended to this text must use the
// alias m.
constexpr const char* kMemberColumns =
    "SELECT m.room_num, m.slot, m.tv_uid, m.bot, m.league_point, m.at_level, m.end_level, m.final_rank, "
    "m.league_result, m.received FROM league_members m ";

// Expects a row selected with kRoomColumns.
LeagueRoom RoomFrom(const pqxx::row& row) {
    LeagueRoom room;
    room.roomNum = row[0].as<int64_t>();
    room.season = row[1].as<int32_t>();
    room.leagueType = row[2].as<int32_t>();
    room.endsAt = row[3].as<int64_t>();
    // The seed is unsigned 32-bit but PostgreSQL's INTEGER is signed, so it is kept in a BIGINT
    // and narrowed here: 4294967295 comes back intact, where an INTEGER column would refuse it.
    room.seed = static_cast<uint32_t>(row[4].as<int64_t>());
    room.settled = row[5].as<bool>();
    return room;
}

// Expects a row selected with kMemberColumns.
LeagueMember MemberFrom(const pqxx::row& row) {
    LeagueMember member;
    member.roomNum = row[0].as<int64_t>();
    member.slot = row[1].as<int32_t>();
    member.tvUid = row[2].as<std::string>();
    member.bot = row[3].as<int32_t>();
    member.leaguePoint = row[4].as<int32_t>();
    member.atLevel = row[5].as<int32_t>();
    member.endLevel = row[6].as<int32_t>();
    member.finalRank = row[7].as<int32_t>();
    member.leagueResult = row[8].as<int32_t>();
    member.received = row[9].as<bool>();
    return member;
}

// Keeps the order of the rows, so the statement's ORDER BY decides the order callers see. No rows
// give an empty vector.
std::vector<LeagueMember> MembersFrom(const pqxx::result& rows) {
    std::vector<LeagueMember> members;
    for (const auto& row : rows) members.push_back(MemberFrom(row));
    return members;
}

// Prepared statements, by name.
void Prepare(pqxx::connection& c) {
    // Prepared statements belong to the connection, so this whole set is prepared again after a
    // reconnect. This one and find_device must select the same six columns in the same order,
    // because FindWhere reads both.
    c.prepare("find_uid",
              "SELECT tv_uid, device_id, user_json, career_json, special_json, state_json FROM players "
              "WHERE tv_uid = $1");
    // Several players may share a device, as the index on device_id is not unique. The one with
    // the lowest seq is chosen, which keeps the answer the same from call to call.
    c.prepare("find_device",
              "SELECT tv_uid, device_id, user_json, career_json, special_json, state_json FROM players "
              "WHERE device_id = $1 ORDER BY seq LIMIT 1");
    // seq is left out so that the database numbers the row itself.
    c.prepare("insert_player",
              "INSERT INTO players (tv_uid, device_id, user_json, career_json, special_json, state_json) "
              "VALUES ($1, $2, $3, $4, $5, $6)");
    // device_id is not among the columns set, so it keeps the value it was inserted with.
    c.prepare("update_player",
              "UPDATE players SET user_json = $2, career_json = $3, special_json = $4, state_json = $5 "
              "WHERE tv_uid = $1");
    c.prepare("find_applied",
              "SELECT request_hash, reply FROM applied_events WHERE tv_uid = $1 AND event_id = $2");
    c.prepare("record_applied",
              "INSERT INTO applied_events (tv_uid, event_id, message_type, reply, request_hash, applied_at) "
              "VALUES ($1, $2, $3, $4, $5, $6)");
    // The bound is exclusive: an event applied exactly at $1 stays.
    c.prepare("prune_applied", "DELETE FROM applied_events WHERE applied_at < $1");
    c.prepare("find_order", "SELECT tv_uid, product_id, reply FROM store_orders WHERE order_id = $1");
    c.prepare("record_order",
              "INSERT INTO store_orders (order_id, tv_uid, product_id, reply) VALUES ($1, $2, $3, $4)");
    c.prepare("find_alias", "SELECT tv_uid FROM player_aliases WHERE old_uid = $1");
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first room is 1. With
    // 41 as the highest number the next is 42.
    c.prepare("next_room", "SELECT COALESCE(MAX(room_num), 0) + 1 FROM league_rooms");
    c.prepare("insert_room",
              "INSERT INTO league_rooms (room_num, season, league_type, ends_at, seed) VALUES ($1, $2, $3, "
              "$4, $5)");
    c.prepare("find_room", std::string(kRoomColumns) + "WHERE room_num = $1");
    // A room is open while it is not settled and at least one of its places has bot at 0 or above.
    // A room without any member rows fails the EXISTS test and is not returned. The lowest number
    // wins, so earlier rooms are offered first.
    c.prepare("open_room",
              std::string(kRoomColumns) +
                  "WHERE season = $1 AND league_type = $2 AND NOT settled AND EXISTS (SELECT 1 FROM "
                  "league_members m WHERE m.room_num = league_rooms.room_num AND m.bot >= 0) "
                  "ORDER BY room_num LIMIT 1");
    c.prepare("settle_room", "UPDATE league_rooms SET settled = TRUE WHERE room_num = $1");
    c.prepare("room_members", std::string(kMemberColumns) + "WHERE m.room_num = $1 ORDER BY m.slot");
    // Writes a place whether or not it exists: a second write to the same room and slot replaces
    // all the other columns. The caller must therefore pass a complete member, not just the
    // changed fields.
    c.prepare("put_member",
              "INSERT INTO league_members (room_num, slot, tv_uid, bot, league_point, at_level, end_level, "
              "final_rank, league_result, received) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) "
              "ON CONFLICT (room_num, slot) DO UPDATE SET tv_uid = EXCLUDED.tv_uid, bot = EXCLUDED.bot, "
              "league_point = EXCLUDED.league_point, at_level = EXCLUDED.at_level, end_level = "
              "EXCLUDED.end_level, final_rank = EXCLUDED.final_rank, league_result = EXCLUDED.league_result, "
              "received = EXCLUDED.received");
    // Highest room number first, and since numbers grow, the latest room comes first.
    c.prepare("memberships", std::string(kMemberColumns) + "WHERE m.tv_uid = $1 ORDER BY m.room_num DESC");
    c.prepare("add_session", "INSERT INTO sessions (token_hash, tv_uid, expires_at) VALUES ($1, $2, $3)");
    // A session whose expires_at equals $3 is already over, which agrees with the <= in
    // prune_sessions.
    c.prepare("session_valid",
              "SELECT 1 FROM sessions WHERE token_hash = $1 AND tv_uid = $2 AND expires_at > $3");
    // Removes a player's expired sessions and, of the others, all but the $3 that expire last.
    // With expiries 100, 200 and 300, now at 50 and $3 at 2, the session ending at 100 goes. Equal
    // expiries are settled by seq, the later one staying. Expired rows sort last, so they do not
    // push a live session out of the kept ones.
    c.prepare(
        "prune_sessions",
        "DELETE FROM sessions WHERE tv_uid = $1 AND (expires_at <= $2 OR token_hash NOT IN "
        "(SELECT token_hash FROM sessions WHERE tv_uid = $1 ORDER BY expires_at DESC, seq DESC LIMIT $3))");
}

// The SQLSTATE of a database error (its class for a rolled-back transaction), "-" for any other.
std::string SqlState(const std::exception_ptr& error) {
    // An exception_ptr can only be examined by throwing it again. The two specific failures are
    // caught before transaction_rollback, their base class, which would otherwise take them and
    // lose the exact code.
    try {
        std::rethrow_exception(error);
    } catch (const pqxx::serialization_failure&) {
        return "40001";
    } catch (const pqxx::deadlock_detected&) {
        return "40P01";
    } catch (const pqxx::transaction_rollback&) {
        return "40000";
    } catch (const pqxx::sql_error& e) {
        // An error may come without a code, and the log line still needs something to show.
        return e.sqlstate().empty() ? "-" : e.sqlstate();
    } catch (...) {
        return "-";
    }
}

// A lock waited for longer than kLockWait: the batch runs again, as after a lost race.
constexpr const char* kLockNotAvailable = "55P03";

// A statement's failure that says the transaction lost a race with another one (or waited too
// long for a row): the batch must run again, whatever its units did with the exception.
bool IsRace(const std::exception_ptr& error) {
    // Serialization failures and deadlocks both derive from transaction_rollback, so the first
    // handler covers the two.
    try {
        std::rethrow_exception(error);
    } catch (const pqxx::transaction_rollback&) {
        return true;
    } catch (const pqxx::sql_error& e) {
        // A lock timeout is not a transaction_rollback, so it is recognised by its code.
        return e.sqlstate() == kLockNotAvailable;
    } catch (...) {
        // Other failures, such as a lost connection or an exception of the unit's own, would not
        // be cured by a repeat on this ground, so they count as final.
        return false;
    }
}

}  // namespace

// The connection and its current transaction are held together, so replacing the whole object on a
// reconnect also starts with no transaction.
struct PostgresPlayerStore::Db {
    // Two batches that lock the same players in opposite orders (one player's message sent to
    // two processes at once, while another's goes the other way) wait for each other until the
    // database's deadlock check, a second later, stops one: every message behind them waits that
    // long. A lock not had within kLockWait ends the batch instead, which runs again.
    explicit Db(const std::string& url) : connection(url) {
        // Set on the session, so it holds for each later transaction on this connection. The value
        // goes into the SET statement as it stands, which is why kLockWait carries its own quotes.
        connection.set_variable("lock_timeout", kLockWait);
    }
    pqxx::connection connection;
    // Borrowed, not owned: it points at the transaction on RunOnce's stack and is null between
    // runs.
    pqxx::dbtransaction* tx = nullptr;

    // The transaction of the unit now running; throws outside a unit of work.
    pqxx::dbtransaction& Tx() {
        // Turns a misplaced call into an exception instead of a null dereference. No lock guards
        // tx, so the test does not make calls from other threads possible while a batch runs.
        if (!tx)
            throw std::logic_error("a player store call outside a unit of work");
        return *tx;
    }
};

// These are the two URI prefixes PostgreSQL's client library accepts. The match is case-sensitive,
// and anything else, including a "host=... dbname=..." string, counts as a file name.
bool PostgresPlayerStore::IsUrl(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::string PostgresPlayerStore::LogName(const std::string& db) {
    if (!IsUrl(db))
        return db;
    std::string shown = db;
    // IsUrl has already matched the prefix, so "://" is present and the search cannot fail.
    const size_t scheme = shown.find("://") + 3;
    const size_t at = shown.find('@', scheme);
    const size_t slash = shown.find('/', scheme);
    // An '@' marks a user part only if it comes before the first slash; a later one belongs to the
    // path or the parameters.
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
        // A colon after the '@' introduces the port, so "user@host:5432" is left alone, while
        // "user:pw@host" becomes "user:***@host".
        const size_t colon = shown.find(':', scheme);
        if (colon != std::string::npos && colon < at)
            shown.replace(colon + 1, at - colon - 1, "***");
    }
    // Goes through each occurrence. The search resumes one character past the last match, and the
    // inserted stars cannot match again, so the loop ends.
    for (size_t key = shown.find("password="); key != std::string::npos;
         key = shown.find("password=", key + 1)) {
        // Only a match right after '?' or '&' begins a parameter; elsewhere it is the tail of a
        // longer name or part of a value.
        if (key > 0 && shown[key - 1] != '?' && shown[key - 1] != '&')
            continue;
        // Nine is the length of "password=". The value runs to the next '&' or the end, so
        // "?password=pw&x=1" becomes "?password=***&x=1".
        const size_t value = key + 9;
        const size_t end = shown.find('&', value);
        shown.replace(value, (end == std::string::npos ? shown.size() : end) - value, "***");
    }
    return shown;
}

PostgresPlayerStore::PostgresPlayerStore(const std::string& url, int64_t now) {
    // Kept because RunOnce needs it to connect again.
    _url = url;
    _db = std::make_unique<Db>(url);
    CreateSchema(now);
    Prepare(_db->connection);
    // Started last: the worker uses the connection without a lock, so the schema and the
    // statements must be finished first. If an earlier step throws, there is no thread to stop.
    _worker = std::thread([this] { Run(); });
}

PostgresPlayerStore::~PostgresPlayerStore() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that the worker cannot test the flag, find it false and then go
        // to sleep after the notification has passed.
        _stopping = true;
    }
    _wake.notify_all();
    // The join must come before the members are destroyed, since the worker uses them. Run returns
    // only once the queue is empty, so this can take as long as the remaining batches do.
    if (_worker.joinable())
        _worker.join();
}

void PostgresPlayerStore::CreateSchema(int64_t now) {
    // PostgreSQL makes tables transactionally, so all pending upgrades and their version rows are
    // kept together or, if one statement throws, not at all.
    pqxx::work upgrade(_db->connection);
    // Taken before the version is read, so the answer includes upgrades committed by the lock's
    // previous holder. The database releases it when the transaction ends, by commit or rollback.
    upgrade.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    upgrade.exec(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT NOT "
        "NULL)");
    // An empty table gives 0, so a new database receives the whole list. With 1 recorded, upgrade
    // 1 is skipped and 2 is run.
    int done = upgrade.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<int>();
    for (const Migration& migration : Migrations()) {
        if (migration.version <= done)
            continue;
        for (const char* statement : migration.statements) upgrade.exec(statement);
        upgrade.exec_params("INSERT INTO schema_version (version, applied_at) VALUES ($1, $2)",
                            migration.version, now);
        done = migration.version;
    }
    upgrade.commit();
}

// Returns without waiting for the work. Both closures are called later on the worker thread, so
// what they refer to must live until then.
void PostgresPlayerStore::Apply(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    {
        std::lock_guard lock(_mutex);
        _waiting.push_back({std::move(work), std::move(done)});
    }
    // Notified after the mutex is released, so the woken worker need not wait for it.
    _wake.notify_one();
}

void PostgresPlayerStore::Run() {
    for (;;) {
        std::deque<Unit> units;
        {
            std::unique_lock lock(_mutex);
            // The predicate guards against spurious wake-ups and against units that were queued
            // while the worker was busy.
            _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
            // An empty queue here can only mean that the store is stopping. While units remain the
            // loop goes on, even after _stopping is set.
            if (_waiting.empty())
                return;
            // Takes units from the front in arrival order. With 100 waiting, the first round takes
            // 64 and leaves 36.
            while (!_waiting.empty() && units.size() < kMaxBatch) {
                units.push_back(std::move(_waiting.front()));
                _waiting.pop_front();
            }
        }
        // Runs without the mutex, so Apply stays quick during a transaction and a closure may
        // itself call Apply.
        RunBatch(units);
    }
}

// Reports the run in the Attempt instead of throwing: committed, or race set, or batchError
// holding another failure. The units are left in place so that the caller can run them again.
PostgresPlayerStore::Attempt PostgresPlayerStore::RunOnce(std::deque<Unit>& units) {
    Attempt outcome;
    // One slot per unit, where null means that the unit did not throw.
    outcome.errors.assign(units.size(), nullptr);
    try {
        // Checked before each run. If connecting fails, the old closed Db stays in place, this
        // batch gets the error and the next run tries again.
        if (!_db->connection.is_open()) {
            // The database went away: a new connection (and its statements) for this batch.
            _db = std::make_unique<Db>(_url);
            Prepare(_db->connection);
        }
        // Serializable isolation is what makes a read followed by a write, such as taking the next
        // room number, hold against other processes. Leaving the scope without a commit rolls
        // everything back.
        pqxx::transaction<pqxx::serializable> tx(_db->connection);
        _db->tx = &tx;
        // Stops at the first race, because the aborted transaction would refuse the remaining
        // units' statements and the batch is to be repeated anyway.
        for (size_t i = 0; i < units.size() && !outcome.race; ++i) {
            // The same name serves each unit, so both paths below release it and savepoints do not
            // pile up.
            tx.exec("SAVEPOINT unit");
            try {
                units[i].work();
                tx.exec("RELEASE SAVEPOINT unit");
            } catch (...) {
                outcome.errors[i] = std::current_exception();
                // Decides between repeating the whole batch and dropping just this unit.
                outcome.race = IsRace(outcome.errors[i]);
                if (outcome.race)
                    outcome.raceError = outcome.errors[i];
                else {
                    // Undoes this unit's writes and, if a statement failed, makes the transaction
                    // usable again for the next unit. The rollback keeps the savepoint itself,
                    // hence the release after it.
                    tx.exec("ROLLBACK TO SAVEPOINT unit");
                    tx.exec("RELEASE SAVEPOINT unit");
                }
            }
        }
        if (!outcome.race) {
            // A conflict may show only here, so a batch whose units all succeeded can still be
            // refused; the outer handler then marks it as a race.
            tx.commit();
            outcome.committed = true;
        }
        // Cleared before the transaction goes out of scope, so that Tx does not hand out a
        // dangling pointer.
        _db->tx = nullptr;
    } catch (...) {
        // Unwinding has already destroyed the transaction, so the pointer must be cleared on this
        // path too.
        _db->tx = nullptr;
        outcome.batchError = std::current_exception();
        outcome.race = IsRace(outcome.batchError);
    }
    return outcome;
}

// The attempt number is a parameter so that units left over from a split carry on counting. They
// resume at 4, past kSplitAfter, so the recursion goes one level deep.
void PostgresPlayerStore::RunBatch(std::deque<Unit>& units, int attempt) {
    Attempt outcome;
    for (; attempt <= kMaxAttempts; ++attempt) {
        outcome = RunOnce(units);
        // Leaves on success and on failures other than a race; Tell distinguishes the two.
        if (!outcome.race)
            break;
        spdlog::debug("server: a batch of {} met another transaction; attempt {} of {}", units.size(),
                      attempt, kMaxAttempts);
        // A single unit is not split, as running it alone would be the same run again.
        if (attempt == kSplitAfter && units.size() > 1) {
            // A batch that keeps meeting others holds a unit in a hot spot: each unit runs once on
            // its own, and only those that meet others again go on trying, together.
            std::deque<Unit> again;
            for (Unit& unit : units) {
                std::deque<Unit> alone;
                alone.push_back(std::move(unit));
                // A unit that gets through alone is told at once and no longer depends on its
                // neighbours. One that keeps racing may run 17 times: three in the full batch,
                // once alone and in attempts 4 to 16.
                Attempt single = RunOnce(alone);
                if (single.race)
                    again.push_back(std::move(alone.front()));
                else
                    Tell(alone, std::move(single));
            }
            if (!again.empty()) {
                Backoff(attempt);
                RunBatch(again, attempt + 1);
            }
            // The units have been moved out of the deque and told elsewhere, so control must not
            // reach the Tell below.
            return;
        }
        // No pause after the last attempt, since no run follows it.
        if (attempt < kMaxAttempts)
            Backoff(attempt);
    }
    // Reached with the attempts used up as well; the outcome is then uncommitted and carries the
    // race's error.
    Tell(units, std::move(outcome));
}

// The longest pause doubles with each attempt: 2, 4, 8, 16 and 32 ms, then 50 from the sixth on.
// The inner limit keeps the shift small.
void PostgresPlayerStore::Backoff(int attempt) {
    // Processes that met pause for a random while, so that they do not meet again at once.
    const int ceilingMs = std::min(1 << std::min(attempt, 6), 50);
    // Picks evenly between zero and the ceiling, in microseconds. The sleep holds up the only
    // worker, so units waiting in the queue are delayed as well.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, ceilingMs * 1000)(_backoff)));
}

// Called once the fate of the units is settled, so a callback does not hear of a run that will be
// repeated.
void PostgresPlayerStore::Tell(std::deque<Unit>& units, Attempt outcome) {
    if (!outcome.committed) {
        // Nothing of the batch was kept: every unit hears why, even one whose work went through
        // (its effects were rolled back with the rest).
        std::exception_ptr lost = outcome.batchError ? outcome.batchError : outcome.raceError;
        // A null error tells a callback that its unit was kept, so an uncommitted batch must have
        // some error to give.
        if (!lost)
            lost = std::make_exception_ptr(std::runtime_error("the batch was not committed"));
        // The database's code only: its message may quote a player's values.
        spdlog::warn("server: a batch of {} messages was not committed (SQLSTATE {})", units.size(),
                     SqlState(lost));
        // A unit that threw keeps its own error, and the others receive the one that lost the
        // batch.
        for (auto& error : outcome.errors)
            if (!error)
                error = lost;
    }
    // In a committed batch a failed unit gets its error while its neighbours get null. The
    // callbacks run on the worker thread, so a slow one holds up the next batch.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].done)
            units[i].done(i < outcome.errors.size() ? outcome.errors[i] : nullptr);
}

// The statement must be one that returns the six player columns in find_uid's order.
std::optional<PlayerRecord> PostgresPlayerStore::FindWhere(const char* statement, const std::string& value) {
    pqxx::result rows = _db->Tx().exec_prepared(statement, value);
    if (rows.empty())
        return std::nullopt;
    const pqxx::row row = rows[0];
    PlayerRecord player;
    player.tvUid = row[0].as<std::string>();
    player.deviceId = row[1].as<std::string>();
    // Text that is not valid JSON throws here, which fails the calling unit like any other
    // exception.
    player.user = nlohmann::json::parse(row[2].as<std::string>());
    player.career = nlohmann::json::parse(row[3].as<std::string>());
    player.special = nlohmann::json::parse(row[4].as<std::string>());
    player.state = nlohmann::json::parse(row[5].as<std::string>());
    return player;
}

// The record found through an alias carries the current id in tvUid, not the one asked for, so
// callers should go on with the record's id.
std::optional<PlayerRecord> PostgresPlayerStore::Find(const std::string& tvUid) {
    auto player = FindWhere("find_uid", tvUid);
    // The alias table is consulted only for an id that was not found and that IsPlayerId does not
    // accept. One step is followed: the alias leads to a player, not to another alias.
    if (!player && !IsPlayerId(tvUid)) {
        pqxx::result alias = _db->Tx().exec_prepared("find_alias", tvUid);
        if (!alias.empty())
            return FindWhere("find_uid", alias[0][0].as<std::string>());
    }
    return player;
}

std::optional<PlayerRecord> PostgresPlayerStore::FindByDevice(const std::string& deviceId) {
    return FindWhere("find_device", deviceId);
}

// The JSON parts are stored as text. dump throws on strings that are not valid UTF-8, before
// anything is sent.
void PostgresPlayerStore::Insert(const PlayerRecord& player) {
    _db->Tx().exec_prepared("insert_player", player.tvUid, player.deviceId, player.user.dump(),
                            player.career.dump(), player.special.dump(), player.state.dump());
}

// An id with no row changes nothing and raises no error, so the player must have been inserted
// before.
void PostgresPlayerStore::Update(const PlayerRecord& player) {
    _db->Tx().exec_prepared("update_player", player.tvUid, player.user.dump(), player.career.dump(),
                            player.special.dump(), player.state.dump());
}

// The pair of player and event is the key, so the same event id under another player is not found.
std::optional<AppliedEvent> PostgresPlayerStore::Applied(const std::string& tvUid,
                                                         const std::string& eventId) {
    pqxx::result rows = _db->Tx().exec_prepared("find_applied", tvUid, eventId);
    if (rows.empty())
        return std::nullopt;
    return AppliedEvent{rows[0][0].as<std::string>(), rows[0][1].as<std::string>()};
}

void PostgresPlayerStore::RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                                        const std::string& requestHash, const std::string& reply,
                                        int64_t now) {
    // The reply goes before the hash here, unlike in the parameter list. Both are TEXT, so a swap
    // would be stored without an error.
    _db->Tx().exec_prepared("record_applied", tvUid, eventId, messageType, reply, requestHash, now);
}

void PostgresPlayerStore::PruneApplied(int64_t before) {
    _db->Tx().exec_prepared("prune_applied", before);
}

std::optional<PlayerStore::StoreOrder> PostgresPlayerStore::FindOrder(const std::string& orderId) {
    pqxx::result rows = _db->Tx().exec_prepared("find_order", orderId);
    if (rows.empty())
        return std::nullopt;
    return StoreOrder{rows[0][0].as<std::string>(), rows[0][1].as<std::string>(),
                      rows[0][2].as<std::string>()};
}

// The player must already have a row, because store_orders references players; a repeated order id
// breaks the primary key.
void PostgresPlayerStore::RecordOrder(const std::string& orderId, const StoreOrder& order) {
    _db->Tx().exec_prepared("record_order", orderId, order.tvUid, order.productId, order.reply);
}

LeagueRoom PostgresPlayerStore::CreateLeagueRoom(int32_t season, int32_t leagueType, int64_t endsAt,
                                                 uint32_t seed) {
    // Two processes making a room at once take the same number; the second insert fails and its
    // batch runs again (serialisable transactions), then takes the next.
    LeagueRoom room{
        _db->Tx().exec_prepared1("next_room")[0].as<int64_t>(), season, leagueType, endsAt, seed, false};
    // Widened to match the BIGINT column; RoomFrom narrows it back.
    _db->Tx().exec_prepared("insert_room", room.roomNum, season, leagueType, endsAt,
                            static_cast<int64_t>(seed));
    return room;
}

std::optional<LeagueRoom> PostgresPlayerStore::FindLeagueRoom(int64_t roomNum) {
    pqxx::result rows = _db->Tx().exec_prepared("find_room", roomNum);
    if (rows.empty())
        return std::nullopt;
    return RoomFrom(rows[0]);
}

std::optional<LeagueRoom> PostgresPlayerStore::OpenLeagueRoom(int32_t season, int32_t leagueType) {
    pqxx::result rows = _db->Tx().exec_prepared("open_room", season, leagueType);
    if (rows.empty())
        return std::nullopt;
    return RoomFrom(rows[0]);
}

// From here on OpenLeagueRoom passes the room over, while FindLeagueRoom still returns it.
void PostgresPlayerStore::MarkLeagueRoomSettled(int64_t roomNum) {
    _db->Tx().exec_prepared("settle_room", roomNum);
}

std::vector<LeagueMember> PostgresPlayerStore::LeagueMembers(int64_t roomNum) {
    return MembersFrom(_db->Tx().exec_prepared("room_members", roomNum));
}

// The arguments follow the column order of put_member, and the room must exist because of the
// foreign key.
void PostgresPlayerStore::PutLeagueMember(const LeagueMember& member) {
    _db->Tx().exec_prepared("put_member", member.roomNum, member.slot, member.tvUid, member.bot,
                            member.leaguePoint, member.atLevel, member.endLevel, member.finalRank,
                            member.leagueResult, member.received);
}

std::vector<LeagueMember> PostgresPlayerStore::LeagueMembershipsOf(const std::string& tvUid) {
    return MembersFrom(_db->Tx().exec_prepared("memberships", tvUid));
}

void PostgresPlayerStore::AddSession(const std::string& tvUid, const std::string& tokenHash,
                                     int64_t expiresAt) {
    // The statement takes the hash first and the player second, the reverse of this method's
    // parameters.
    _db->Tx().exec_prepared("add_session", tokenHash, tvUid, expiresAt);
}

// The hash must belong to this very player; another player's live session does not count.
bool PostgresPlayerStore::SessionValid(const std::string& tvUid, const std::string& tokenHash, int64_t now) {
    return !_db->Tx().exec_prepared("session_valid", tokenHash, tvUid, now).empty();
}

void PostgresPlayerStore::PruneSessions(const std::string& tvUid, int64_t now, int keep) {
    _db->Tx().exec_prepared("prune_sessions", tvUid, now, keep);
}

}  // namespace nestwell::server

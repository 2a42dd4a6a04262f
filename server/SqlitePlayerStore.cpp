/*
 * Keeps players, applied events, store orders and sessions in SQLite and runs queued work on one
 * writer thread. Apply queues a unit of work with its callback; the thread takes units in order,
 * runs each in its own savepoint inside one shared transaction, commits, then calls the callbacks.
 * The find, record and prune methods belong inside that work, because they use the connection, the
 * cache of parsed players and the write sets without a lock. The write sets name the cached
 * players to drop when a unit or the whole batch is rolled back.
 */
#include "server/SqlitePlayerStore.h"

#include "server/SecretHash.h"
#include "server/SqliteStatement.h"
#include "server/SqliteTransaction.h"

namespace nestwell::server {

// The schema is finished before the thread starts, so no unit can meet a half-upgraded file, and a
// failure here throws before there is a thread to join.
SqlitePlayerStore::SqlitePlayerStore(const std::filesystem::path& file, int64_t now) {
    _db.Open(file);
    CreateSchema(now);
    _writer = std::thread([this] { Run(); });
}

// Units already queued still run and get their callbacks, because the writer returns only once the
// queue is empty. The flag is set under the mutex so that the writer cannot miss it between
// testing its condition and going to sleep.
SqlitePlayerStore::~SqlitePlayerStore() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

bool SqlitePlayerStore::HasColumn(const std::string& table, const std::string& column) {
    // `table` is one of this file's own names, never outside text.
    SqliteStatement columns(_db, "SELECT COUNT(*) FROM pragma_table_info('" + table + "') WHERE name = ?1");
    columns.Bind(1, column);
    // COUNT(*) yields one row even when nothing matches, so the result of Step needs no test.
    columns.Step();
    return columns.ColumnInt(0) > 0;
}

void SqlitePlayerStore::CreateSchema(int64_t now) {
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS players ("
        " tv_uid TEXT PRIMARY KEY,"
        " device_id TEXT NOT NULL,"
        " session_token TEXT NOT NULL,"
        " user_json TEXT NOT NULL,"
        " career_json TEXT NOT NULL,"
        " special_json TEXT NOT NULL,"
        " state_json TEXT NOT NULL)");
    _db.Exec("CREATE INDEX IF NOT EXISTS players_device ON players(device_id)");
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS applied_events ("
        " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
        " event_id TEXT NOT NULL,"
        " message_type INTEGER NOT NULL,"
        " reply TEXT NOT NULL,"
        " PRIMARY KEY (tv_uid, event_id))");

    _db.Exec(
        "CREATE TABLE IF NOT EXISTS store_orders ("
        " order_id TEXT PRIMARY KEY,"
        " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
        " product_id TEXT NOT NULL,"
        " reply TEXT NOT NULL)");

    // Each step below is safe to run again: a file already upgraded passes through unchanged.
    SqliteTransaction upgrade(_db);
    // Events carry the fingerprint of their first message (a different message under the same id
    // is refused) and the time they were applied (they are forgotten once no device can re-send
    // them). Events recorded before count from the upgrade.
    if (!HasColumn("applied_events", "request_hash"))
        _db.Exec("ALTER TABLE applied_events ADD COLUMN request_hash TEXT NOT NULL DEFAULT ''");
    if (!HasColumn("applied_events", "applied_at")) {
        // SQLite adds a NOT NULL column to an existing table only with a non-null default. The 0
        // marks the old rows, which then get `now`; left at 0, they would all go at the first
        // PruneApplied with a positive bound.
        _db.Exec("ALTER TABLE applied_events ADD COLUMN applied_at INTEGER NOT NULL DEFAULT 0");
        SqliteStatement date(_db, "UPDATE applied_events SET applied_at = ?1 WHERE applied_at = 0");
        date.Bind(1, now).Run();
    }
    _db.Exec("CREATE INDEX IF NOT EXISTS applied_events_time ON applied_events(applied_at)");

    // Sessions: only the hash of each token is kept. Tokens that were stored as they stand move
    // in as hashes with a full lifetime from the upgrade, and leave the players table.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS sessions ("
        " token_hash TEXT PRIMARY KEY,"
        " tv_uid TEXT NOT NULL REFERENCES players(tv_uid),"
        " expires_at INTEGER NOT NULL)");
    _db.Exec("CREATE INDEX IF NOT EXISTS sessions_player ON sessions(tv_uid, expires_at)");
    std::vector<std::pair<std::string, std::string>> plain;
    {
        SqliteStatement find(_db, "SELECT tv_uid, session_token FROM players WHERE session_token != ''");
        while (find.Step()) plain.emplace_back(find.ColumnText(0), find.ColumnText(1));
        for (const auto& [tvUid, token] : plain) {
            SqliteStatement move(
                _db, "INSERT OR IGNORE INTO sessions (token_hash, tv_uid, expires_at) VALUES (?1, ?2, ?3)");
            move.Bind(1, HashSecret(token)).Bind(2, tvUid).Bind(3, now + kSessionSeconds).Run();
        }
        _db.Exec("UPDATE players SET session_token = '' WHERE session_token != ''");
    }
    upgrade.Commit();
    // The pages the tokens stood on are rewritten, so no copy of them is left in free space.
    if (!plain.empty()) {
        // VACUUM cannot run inside a transaction, so it follows the commit. In WAL mode its pages
        // go to the log first; the checkpoint moves them into the database file and cuts the log
        // to zero length.
        _db.Exec("VACUUM");
        _db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

// `done` gets a null pointer once the unit is committed, or the exception that undid it. Both
// functions run on the writer thread, so Apply does not wait for the result. The work must not
// issue a BEGIN of its own, as the batch's transaction is already open.
void SqlitePlayerStore::Apply(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    {
        std::lock_guard lock(_mutex);
        _waiting.push_back({std::move(work), std::move(done)});
    }
    _wake.notify_one();
}

void SqlitePlayerStore::Run() {
    for (;;) {
        std::deque<Unit> units;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
            if (_waiting.empty())
                return;
            while (!_waiting.empty() && units.size() < kMaxBatch) {
                units.push_back(std::move(_waiting.front()));
                _waiting.pop_front();
            }
        }
        // The mutex is free here, so Apply can queue more units while the batch runs.
        RunBatch(units);
    }
}

void SqlitePlayerStore::Run(const std::string& sql) {
    SqliteStatement(_db, sql).Run();
}

// One commit serves the whole batch. If units A, B and C are queued and B throws, only B's
// savepoint is undone: A and C commit with null errors and B's callback gets its exception. If
// COMMIT then fails, A and C get that error while B keeps its own.
void SqlitePlayerStore::RunBatch(std::deque<Unit>& units) {
    std::vector<std::exception_ptr> errors(units.size());
    std::exception_ptr batchError;
    try {
        // IMMEDIATE takes the write lock now, so a competing writer is met before any work has run
        // and not halfway through a unit.
        Run("BEGIN IMMEDIATE");
    } catch (...) {
        batchError = std::current_exception();
    }
    for (size_t i = 0; i < units.size() && !batchError; ++i) {
        _unitWrites.clear();
        try {
            Run("SAVEPOINT unit");
            units[i].work();
            Run("RELEASE unit");
            _batchWrites.insert(_unitWrites.begin(), _unitWrites.end());
        } catch (...) {
            // If an earlier unit of the batch wrote the same player, dropping the copy makes the
            // next Find read that earlier version back from the open transaction.
            errors[i] = std::current_exception();
            // The records this unit wrote are rolled back: so are the parsed copies.
            for (const auto& tvUid : _unitWrites) _cache.erase(tvUid);
            try {
                // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes
                // it.
                Run("ROLLBACK TO unit");
                Run("RELEASE unit");
            } catch (...) {
                // The transaction itself is lost: nothing of this batch may be kept.
                batchError = std::current_exception();
            }
        }
    }
    if (!batchError) {
        try {
            Run("COMMIT");
        } catch (...) {
            batchError = std::current_exception();
        }
    }
    if (batchError) {
        // Nothing of the batch was kept: neither are the parsed copies it wrote.
        for (const auto& tvUid : _batchWrites) _cache.erase(tvUid);
        for (const auto& tvUid : _unitWrites) _cache.erase(tvUid);
        try {
            _db.Exec("ROLLBACK");
        } catch (const SqliteError&) {
            // Already ended by the failure.
        }
        for (auto& error : errors)
            if (!error)
                error = batchError;
    }
    _unitWrites.clear();
    _batchWrites.clear();
    // Callbacks come after the commit or rollback, so a null error means the change is stored.
    // They must not throw: an exception leaving the writer thread ends the process.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].done)
            units[i].done(errors[i]);
}

std::optional<PlayerRecord> SqlitePlayerStore::FindWhere(const std::string& column,
                                                         const std::string& value) {
    // `column` is one of two fixed names chosen below, never outside text.
    SqliteStatement find(_db,
                         "SELECT tv_uid, device_id, user_json, career_json, special_json, state_json "
                         "FROM players WHERE " +
                             column + " = ?1 ORDER BY rowid LIMIT 1");
    find.Bind(1, value);
    if (!find.Step())
        return std::nullopt;
    PlayerRecord player;
    player.tvUid = find.ColumnText(0);
    player.deviceId = find.ColumnText(1);
    player.user = nlohmann::json::parse(find.ColumnText(2));
    player.career = nlohmann::json::parse(find.ColumnText(3));
    player.special = nlohmann::json::parse(find.ColumnText(4));
    player.state = nlohmann::json::parse(find.ColumnText(5));
    return player;
}

// A full cache is emptied whole when a new player comes in; replacing one already held evicts
// nothing. The entries are only copies, read again from the table when next needed.
void SqlitePlayerStore::Remember(const PlayerRecord& player) {
    if (_cache.size() >= kCachedPlayers && !_cache.contains(player.tvUid))
        _cache.clear();
    PlayerRecord& kept = _cache[player.tvUid];
    kept = player;
    kept.sessionToken.clear();
}

// The caller gets a copy, so its changes count only after Update.
std::optional<PlayerRecord> SqlitePlayerStore::Find(const std::string& tvUid) {
    if (auto it = _cache.find(tvUid); it != _cache.end())
        return it->second;
    auto player = FindWhere("tv_uid", tvUid);
    if (player)
        Remember(*player);
    return player;
}

// The cache is keyed by tv_uid, so a device lookup reads the table, which also shows the
// uncommitted rows of the current batch.
std::optional<PlayerRecord> SqlitePlayerStore::FindByDevice(const std::string& deviceId) {
    auto player = FindWhere("device_id", deviceId);
    if (player)
        Remember(*player);
    return player;
}

void SqlitePlayerStore::Insert(const PlayerRecord& player) {
    SqliteStatement insert(_db,
                           "INSERT INTO players (tv_uid, device_id, session_token, user_json, career_json, "
                           "special_json, state_json) VALUES (?1, ?2, '', ?3, ?4, ?5, ?6)");
    insert.Bind(1, player.tvUid)
        .Bind(2, player.deviceId)
        .Bind(3, player.user.dump())
        .Bind(4, player.career.dump())
        .Bind(5, player.special.dump())
        .Bind(6, player.state.dump());
    insert.Run();
    // Marked before it is cached, so a failure in between cannot leave a cached player that a
    // rollback would miss.
    _unitWrites.insert(player.tvUid);
    Remember(player);
}

void SqlitePlayerStore::Update(const PlayerRecord& player) {
    SqliteStatement update(
        _db,
        "UPDATE players SET user_json = ?2, career_json = ?3, special_json = ?4, state_json = ?5 "
        "WHERE tv_uid = ?1");
    update.Bind(1, player.tvUid)
        .Bind(2, player.user.dump())
        .Bind(3, player.career.dump())
        .Bind(4, player.special.dump())
        .Bind(5, player.state.dump());
    update.Run();
    _unitWrites.insert(player.tvUid);
    Remember(player);
}

// The stored fingerprint is returned, not checked: comparing it with the new message is left to
// the caller.
std::optional<AppliedEvent> SqlitePlayerStore::Applied(const std::string& tvUid, const std::string& eventId) {
    SqliteStatement find(
        _db, "SELECT request_hash, reply FROM applied_events WHERE tv_uid = ?1 AND event_id = ?2");
    find.Bind(1, tvUid).Bind(2, eventId);
    if (!find.Step())
        return std::nullopt;
    return AppliedEvent{find.ColumnText(0), find.ColumnText(1)};
}

void SqlitePlayerStore::RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                                      const std::string& requestHash, const std::string& reply, int64_t now) {
    SqliteStatement insert(_db,
                           "INSERT INTO applied_events (tv_uid, event_id, message_type, reply, request_hash, "
                           "applied_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, tvUid)
        .Bind(2, eventId)
        .Bind(3, static_cast<int64_t>(messageType))
        .Bind(4, reply)
        .Bind(5, requestHash)
        .Bind(6, now);
    insert.Run();
}

// The bound is exclusive: with `before` = 1000, an event applied at 999 goes and one applied at
// 1000 stays.
void SqlitePlayerStore::PruneApplied(int64_t before) {
    SqliteStatement prune(_db, "DELETE FROM applied_events WHERE applied_at < ?1");
    prune.Bind(1, before).Run();
}

std::optional<PlayerStore::StoreOrder> SqlitePlayerStore::FindOrder(const std::string& orderId) {
    SqliteStatement find(_db, "SELECT tv_uid, product_id, reply FROM store_orders WHERE order_id = ?1");
    find.Bind(1, orderId);
    if (!find.Step())
        return std::nullopt;
    return StoreOrder{find.ColumnText(0), find.ColumnText(1), find.ColumnText(2)};
}

void SqlitePlayerStore::RecordOrder(const std::string& orderId, const StoreOrder& order) {
    SqliteStatement insert(
        _db, "INSERT INTO store_orders (order_id, tv_uid, product_id, reply) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, orderId).Bind(2, order.tvUid).Bind(3, order.productId).Bind(4, order.reply);
    insert.Run();
}

void SqlitePlayerStore::AddSession(const std::string& tvUid, const std::string& tokenHash,
                                   int64_t expiresAt) {
    SqliteStatement insert(_db, "INSERT INTO sessions (token_hash, tv_uid, expires_at) VALUES (?1, ?2, ?3)");
    insert.Bind(1, tokenHash).Bind(2, tvUid).Bind(3, expiresAt).Run();
}

// A session that expires at 1000 is valid at 999 and no longer at 1000, the same limit
// PruneSessions uses. The hash alone is not enough: it must belong to this player.
bool SqlitePlayerStore::SessionValid(const std::string& tvUid, const std::string& tokenHash, int64_t now) {
    SqliteStatement find(_db,
                         "SELECT 1 FROM sessions WHERE token_hash = ?1 AND tv_uid = ?2 AND expires_at > ?3");
    find.Bind(1, tokenHash).Bind(2, tvUid).Bind(3, now);
    return find.Step();
}

// Drops expired sessions and, of the rest, all but the `keep` that expire last; on equal expiry
// the higher rowid stays. With now = 1000, keep = 2 and expiries 900, 1500, 1600 and 1700, the
// subquery picks 1700 and 1600, so 900 and 1500 are deleted. With keep = 0 the subquery is empty
// and every session of the player goes.
void SqlitePlayerStore::PruneSessions(const std::string& tvUid, int64_t now, int keep) {
    SqliteStatement prune(
        _db,
        "DELETE FROM sessions WHERE tv_uid = ?1 AND (expires_at <= ?2 OR token_hash NOT IN "
        "(SELECT token_hash FROM sessions WHERE tv_uid = ?1 ORDER BY expires_at DESC, rowid DESC LIMIT ?3))");
    prune.Bind(1, tvUid).Bind(2, now).Bind(3, static_cast<int64_t>(keep)).Run();
}

}  // namespace nestwell::server

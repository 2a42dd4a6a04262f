/*
 * Keeps players, applied events, store orders, league rooms and sessions in SQLite, and runs
 * callers' work in batches on a writer thread. Apply queues a unit; Run drains the queue into
 * RunBatch, which calls each unit's work inside one transaction and reports through done after the
 * commit or rollback. The query methods open no transaction of their own, so their changes are
 * grouped and undone together only when called from a unit's work. Insert and Update note the
 * player in _unitWrites and refresh _cache, and RunBatch uses those notes to drop cached records
 * whose rows were rolled back.
 */
#include "server/store/SqlitePlayerStore.h"

#include "server/store/PlayerIds.h"
#include "server/store/SecretHash.h"
#include "server/store/SqliteStatement.h"
#include "server/store/SqliteTransaction.h"

namespace nestwell::server {

// The thread starts last, once the schema is complete. If Open or CreateSchema throws, no thread
// is running yet, which matters because the destructor does not run for a half-built object.
SqlitePlayerStore::SqlitePlayerStore(const std::filesystem::path& file, int64_t now) {
    _db.Open(file);
    CreateSchema(now);
    _writer = std::thread([this] { Run(); });
}

// _stopping is set under the mutex so that the writer cannot miss it between testing its condition
// and going to sleep. The join has to finish before the members are destroyed, since the units
// still being run use _db and _cache.
SqlitePlayerStore::~SqlitePlayerStore() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

// Counts the table's columns of that name. A COUNT query yields one row even when nothing matches,
// so the single Step always has a value to read, and an unknown table simply gives false.
bool SqlitePlayerStore::HasColumn(const std::string& table, const std::string& column) {
    // `table` is one of this file's own names, never outside text.
    SqliteStatement columns(_db, "SELECT COUNT(*) FROM pragma_table_info('" + table + "') WHERE name = ?1");
    columns.Bind(1, column);
    columns.Step();
    return columns.ColumnInt(0) > 0;
}

// The order matters: referenced tables come before the tables that refer to them, and
// MigratePlayerIds comes last because it updates sessions, league_members and player_aliases,
// which must exist by then. Everything from the upgrade transaction on is kept together or not at
// all.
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
    // Not unique: several players may carry the same device_id, and FindWhere then picks the row
    // with the lowest rowid.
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
    // Adding the column and dating its rows share the transaction, so a file that has the column
    // also has its old rows dated. Left at 0, those events would be deleted by the first
    // PruneApplied with a positive limit.
    if (!HasColumn("applied_events", "applied_at")) {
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
    // Declared outside the block because, after the commit, a non-empty list is the sign that
    // tokens were moved and the file needs rewriting.
    std::vector<std::pair<std::string, std::string>> plain;
    {
        SqliteStatement find(_db, "SELECT tv_uid, session_token FROM players WHERE session_token != ''");
        while (find.Step()) plain.emplace_back(find.ColumnText(0), find.ColumnText(1));
        for (const auto& [tvUid, token] : plain) {
            // OR IGNORE covers two players holding the same token: the hash is the primary key, so
            // the first row read keeps it and the second is skipped instead of failing the whole
            // upgrade.
            SqliteStatement move(
                _db, "INSERT OR IGNORE INTO sessions (token_hash, tv_uid, expires_at) VALUES (?1, ?2, ?3)");
            move.Bind(1, HashSecret(token)).Bind(2, tvUid).Bind(3, now + kSessionSeconds).Run();
        }
        _db.Exec("UPDATE players SET session_token = '' WHERE session_token != ''");
    }

    // The league's rooms, shared between players, and each room's places.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS league_rooms ("
        " room_num INTEGER PRIMARY KEY,"
        " season INTEGER NOT NULL,"
        " league_type INTEGER NOT NULL,"
        " ends_at INTEGER NOT NULL,"
        " seed INTEGER NOT NULL,"
        " settled INTEGER NOT NULL DEFAULT 0)");
    _db.Exec("CREATE INDEX IF NOT EXISTS league_rooms_season ON league_rooms(season, league_type)");
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS league_members ("
        " room_num INTEGER NOT NULL REFERENCES league_rooms(room_num),"
        " slot INTEGER NOT NULL,"
        " tv_uid TEXT NOT NULL DEFAULT '',"
        " bot INTEGER NOT NULL DEFAULT -1,"
        " league_point INTEGER NOT NULL DEFAULT 0,"
        " at_level INTEGER NOT NULL DEFAULT 0,"
        " end_level INTEGER NOT NULL DEFAULT 0,"
        " final_rank INTEGER NOT NULL DEFAULT 0,"
        " league_result INTEGER NOT NULL DEFAULT 0,"
        " received INTEGER NOT NULL DEFAULT 0,"
        " PRIMARY KEY (room_num, slot))");
    // A partial index: places with an empty tv_uid are left out of it.
    _db.Exec("CREATE INDEX IF NOT EXISTS league_members_player ON league_members(tv_uid) WHERE tv_uid != ''");

    // Player ids became decimal numbers; the ids given out before stay valid as aliases.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS player_aliases ("
        " old_uid TEXT PRIMARY KEY,"
        " tv_uid TEXT NOT NULL REFERENCES players(tv_uid))");
    MigratePlayerIds();
    upgrade.Commit();
    // The pages the tokens stood on are rewritten, so no copy of them is left in free space.
    if (!plain.empty()) {
        // VACUUM cannot run inside a transaction, so it waits for the commit above. The checkpoint
        // then copies the log into the main file and cuts the log to zero length, as the log can
        // hold old pages too.
        _db.Exec("VACUUM");
        _db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

// Ids are collected before anything is changed, because a SELECT that is still running over
// players might or might not return the rows inserted meanwhile. On a file already migrated the
// list is empty and nothing happens.
void SqlitePlayerStore::MigratePlayerIds() {
    std::vector<std::string> old;
    {
        SqliteStatement all(_db, "SELECT tv_uid FROM players");
        while (all.Step())
            if (std::string id = all.ColumnText(0); !IsPlayerId(id))
                old.push_back(id);
    }
    for (const std::string& oldId : old) {
        std::string id;
        // Draws ids until one is unused. Rows inserted for earlier players in this loop are
        // already visible to the query, so two migrated players cannot end up with the same id.
        for (;;) {
            id = NewPlayerId();
            SqliteStatement taken(_db, "SELECT 1 FROM players WHERE tv_uid = ?1");
            taken.Bind(1, id);
            if (!taken.Step())
                break;
        }
        // The record moves to a row of its new id (the rows that refer to it follow), and its own
        // copy of the id changes with it.
        std::string user;
        {
            SqliteStatement read(_db, "SELECT user_json FROM players WHERE tv_uid = ?1");
            read.Bind(1, oldId);
            read.Step();
            user = read.ColumnText(0);
        }
        // Parsing with exceptions off yields a discarded value for malformed text. Such a record
        // is copied below exactly as it stood, so one bad row does not stop the upgrade.
        nlohmann::json record = nlohmann::json::parse(user, nullptr, false);
        if (record.is_object() && record.contains("myInfo") && record["myInfo"].is_object())
            record["myInfo"]["tv_uid"] = id;
        // The new row is inserted first, then the referring rows are moved, and only then is the
        // old row deleted. In this order each tv_uid reference has an existing players row at
        // every step.
        SqliteStatement copy(
            _db,
            "INSERT INTO players (tv_uid, device_id, session_token, user_json, career_json, "
            "special_json, state_json) SELECT ?2, device_id, session_token, ?3, career_json, "
            "special_json, state_json FROM players WHERE tv_uid = ?1");
        copy.Bind(1, oldId).Bind(2, id).Bind(3, record.is_discarded() ? user : record.dump()).Run();
        for (const char* table : {"sessions", "applied_events", "store_orders", "league_members"}) {
            // `table` is one of this file's own names, never outside text.
            SqliteStatement move(_db, std::string("UPDATE ") + table + " SET tv_uid = ?2 WHERE tv_uid = ?1");
            move.Bind(1, oldId).Bind(2, id).Run();
        }
        SqliteStatement drop(_db, "DELETE FROM players WHERE tv_uid = ?1");
        drop.Bind(1, oldId).Run();
        SqliteStatement alias(_db, "INSERT INTO player_aliases (old_uid, tv_uid) VALUES (?1, ?2)");
        alias.Bind(1, oldId).Bind(2, id).Run();
    }
}

// Returns as soon as the unit is queued. Both callbacks run later on the writer thread, so
// whatever they capture must live until done has been called.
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
            // Testing the condition under the lock handles spurious wake-ups and units queued
            // before the wait began.
            _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
            // An empty queue here means _stopping is set. While units remain the loop goes on even
            // when stopping, so the queue is emptied before the thread ends.
            if (_waiting.empty())
                return;
            // With 300 units waiting, the first pass takes 256 and the next takes the other 44.
            // The lock is released before RunBatch, so Apply does not wait for the disk.
            while (!_waiting.empty() && units.size() < kMaxBatch) {
                units.push_back(std::move(_waiting.front()));
                _waiting.pop_front();
            }
        }
        RunBatch(units);
    }
}

// Goes through SqliteStatement rather than Exec, so the BEGIN, SAVEPOINT, RELEASE and COMMIT texts
// repeated for each batch can reuse their prepared statements.
void SqlitePlayerStore::Run(const std::string& sql) {
    SqliteStatement(_db, sql).Run();
}

// Two levels of failure are kept apart: errors[i] belongs to one unit, while batchError means the
// whole transaction is lost and also ends the loop over the units.
void SqlitePlayerStore::RunBatch(std::deque<Unit>& units) {
    std::vector<std::exception_ptr> errors(units.size());
    std::exception_ptr batchError;
    try {
        // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails the batch before
        // any work has run, not halfway through it.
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
            // Merged only after the release, so _batchWrites names players of units that
            // succeeded. A failed unit's names stay in _unitWrites, which is why the batch failure
            // path clears the cache for both sets.
            _batchWrites.insert(_unitWrites.begin(), _unitWrites.end());
        } catch (...) {
            // After the erase, the next Find reads the row again from the open transaction and so
            // still sees what earlier units of the batch wrote.
            errors[i] = std::current_exception();
            // The records this unit wrote are rolled back: so are the parsed copies.
            for (const auto& tvUid : _unitWrites) _cache.erase(tvUid);
            try {
                Run("ROLLBACK TO unit");
                // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE
                // removes it, so the next unit does not nest inside it.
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
        // Units that failed by themselves keep their own error. If the second of three units
        // throws and COMMIT then fails, the second reports its own exception and the first and
        // third report batchError.
        for (auto& error : errors)
            if (!error)
                error = batchError;
    }
    _unitWrites.clear();
    _batchWrites.clear();
    // A null exception_ptr tells the caller that its unit was committed. done must not throw:
    // nothing catches it here, and an exception leaving the writer thread ends the process.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].done)
            units[i].done(errors[i]);
}

// Returns the matching row with the lowest rowid, or nullopt. The session_token column is not
// read. Malformed JSON in any of the four documents throws, which fails the unit that asked.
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

void SqlitePlayerStore::Remember(const PlayerRecord& player) {
    // When 4096 players are held and another one arrives, the whole cache is emptied and starts
    // again with that one. This costs only new reads, since the rows themselves are in the
    // database.
    if (_cache.size() >= kCachedPlayers && !_cache.contains(player.tvUid))
        _cache.clear();
    PlayerRecord& kept = _cache[player.tvUid];
    kept = player;
    kept.sessionToken.clear();
}

// Checks the cache, then the players table, then the aliases. The alias query is skipped for
// decimal ids, as only ids of the old form are stored there. Following an alias calls Find again
// with the current id, so the record is cached under that id and its tvUid may differ from the one
// asked for.
std::optional<PlayerRecord> SqlitePlayerStore::Find(const std::string& tvUid) {
    if (auto it = _cache.find(tvUid); it != _cache.end())
        return it->second;
    auto player = FindWhere("tv_uid", tvUid);
    if (!player && !IsPlayerId(tvUid)) {
        SqliteStatement alias(_db, "SELECT tv_uid FROM player_aliases WHERE old_uid = ?1");
        alias.Bind(1, tvUid);
        if (alias.Step())
            return Find(alias.ColumnText(0));
    }
    if (player)
        Remember(*player);
    return player;
}

// Always queries, because the cache is keyed by tv_uid alone.
std::optional<PlayerRecord> SqlitePlayerStore::FindByDevice(const std::string& deviceId) {
    auto player = FindWhere("device_id", deviceId);
    if (player)
        Remember(*player);
    return player;
}

// A tv_uid that already exists breaks the primary key and throws before the cache is touched. The
// session_token column is written empty, since sessions have their own table.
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
    // Noted before Remember, so that if caching fails partway, RunBatch still knows which entry to
    // erase.
    _unitWrites.insert(player.tvUid);
    Remember(player);
}

// Replaces all four JSON documents, so the caller passes the complete record, usually one it got
// from Find and changed. device_id is not in the SET list and keeps its stored value.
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

// Events stored before the request_hash column existed come back with an empty hash.
std::optional<AppliedEvent> SqlitePlayerStore::Applied(const std::string& tvUid, const std::string& eventId) {
    SqliteStatement find(
        _db, "SELECT request_hash, reply FROM applied_events WHERE tv_uid = ?1 AND event_id = ?2");
    find.Bind(1, tvUid).Bind(2, eventId);
    if (!find.Step())
        return std::nullopt;
    return AppliedEvent{find.ColumnText(0), find.ColumnText(1)};
}

// Plain INSERT: recording the same event twice for one player throws, and inside a unit that rolls
// back everything else the unit did.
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

void SqlitePlayerStore::PruneApplied(int64_t before) {
    // The limit itself is kept: with before = 1000, an event applied at 999 goes and one at 1000
    // stays.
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

namespace {

// Columns are read by position, so this must stay in step with kRoomColumns, as MemberFrom must
// with kMemberColumns.
LeagueRoom RoomFrom(const SqliteStatement& row) {
    LeagueRoom room;
    room.roomNum = row.ColumnInt(0);
    room.season = static_cast<int32_t>(row.ColumnInt(1));
    room.leagueType = static_cast<int32_t>(row.ColumnInt(2));
    room.endsAt = row.ColumnInt(3);
    room.seed = static_cast<uint32_t>(row.ColumnInt(4));
    room.settled = row.ColumnInt(5) != 0;
    return room;
}

LeagueMember MemberFrom(const SqliteStatement& row) {
    LeagueMember member;
    member.roomNum = row.ColumnInt(0);
    member.slot = static_cast<int32_t>(row.ColumnInt(1));
    member.tvUid = row.ColumnText(2);
    member.bot = static_cast<int32_t>(row.ColumnInt(3));
    member.leaguePoint = static_cast<int32_t>(row.ColumnInt(4));
    member.atLevel = static_cast<int32_t>(row.ColumnInt(5));
    member.endLevel = static_cast<int32_t>(row.ColumnInt(6));
    member.finalRank = static_cast<int32_t>(row.ColumnInt(7));
    member.leagueResult = static_cast<int32_t>(row.ColumnInt(8));
    member.received = row.ColumnInt(9) != 0;
    return member;
}

constexpr const char* kRoomColumns =
    "SELECT room_num, season, league_type, ends_at, seed, settled FROM league_rooms ";
constexpr const char* kMemberColumns =
    "SELECT m.room_num, m.slot, m.tv_uid, m.bot, m.league_point, m.at_level, m.end_level, m.final_rank, "
    "m.league_result, m.received FROM league_members m ";

}  // namespace

// Numbers follow the highest one present: an empty table gives 0 + 1 = 1, and rooms 1, 2 and 7
// give 8. Reading the maximum and inserting are two statements, so they belong in one unit. The
// settled column takes its default 0, matching the false returned.
LeagueRoom SqlitePlayerStore::CreateLeagueRoom(int32_t season, int32_t leagueType, int64_t endsAt,
                                               uint32_t seed) {
    SqliteStatement next(_db, "SELECT COALESCE(MAX(room_num), 0) + 1 FROM league_rooms");
    next.Step();
    LeagueRoom room{next.ColumnInt(0), season, leagueType, endsAt, seed, false};
    SqliteStatement insert(_db,
                           "INSERT INTO league_rooms (room_num, season, league_type, ends_at, seed) VALUES "
                           "(?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, room.roomNum)
        .Bind(2, static_cast<int64_t>(season))
        .Bind(3, static_cast<int64_t>(leagueType))
        .Bind(4, endsAt)
        .Bind(5, static_cast<int64_t>(seed))
        .Run();
    return room;
}

std::optional<LeagueRoom> SqlitePlayerStore::FindLeagueRoom(int64_t roomNum) {
    SqliteStatement find(_db, std::string(kRoomColumns) + "WHERE room_num = ?1");
    find.Bind(1, roomNum);
    if (!find.Step())
        return std::nullopt;
    return RoomFrom(find);
}

// Finds the lowest-numbered unsettled room with at least one place whose bot is 0 or more. A room
// without member rows does not match, and ends_at is not looked at, so the caller has to check it.
std::optional<LeagueRoom> SqlitePlayerStore::OpenLeagueRoom(int32_t season, int32_t leagueType) {
    SqliteStatement find(_db,
                         std::string(kRoomColumns) +
                             "WHERE season = ?1 AND league_type = ?2 AND settled = 0 AND EXISTS (SELECT 1 "
                             "FROM league_members m WHERE m.room_num = league_rooms.room_num AND m.bot >= 0) "
                             "ORDER BY room_num LIMIT 1");
    find.Bind(1, static_cast<int64_t>(season)).Bind(2, static_cast<int64_t>(leagueType));
    if (!find.Step())
        return std::nullopt;
    return RoomFrom(find);
}

void SqlitePlayerStore::MarkLeagueRoomSettled(int64_t roomNum) {
    SqliteStatement mark(_db, "UPDATE league_rooms SET settled = 1 WHERE room_num = ?1");
    mark.Bind(1, roomNum).Run();
}

std::vector<LeagueMember> SqlitePlayerStore::LeagueMembers(int64_t roomNum) {
    SqliteStatement find(_db, std::string(kMemberColumns) + "WHERE m.room_num = ?1 ORDER BY m.slot");
    find.Bind(1, roomNum);
    std::vector<LeagueMember> members;
    while (find.Step()) members.push_back(MemberFrom(find));
    return members;
}

// Writes the whole place: an existing row with the same room and slot is replaced, so every field
// must be filled in, not just the changed ones.
void SqlitePlayerStore::PutLeagueMember(const LeagueMember& member) {
    SqliteStatement put(
        _db,
        "INSERT OR REPLACE INTO league_members (room_num, slot, tv_uid, bot, league_point, "
        "at_level, end_level, final_rank, league_result, received) VALUES (?1, ?2, ?3, ?4, ?5, "
        "?6, ?7, ?8, ?9, ?10)");
    put.Bind(1, member.roomNum)
        .Bind(2, static_cast<int64_t>(member.slot))
        .Bind(3, member.tvUid)
        .Bind(4, static_cast<int64_t>(member.bot))
        .Bind(5, static_cast<int64_t>(member.leaguePoint))
        .Bind(6, static_cast<int64_t>(member.atLevel))
        .Bind(7, static_cast<int64_t>(member.endLevel))
        .Bind(8, static_cast<int64_t>(member.finalRank))
        .Bind(9, static_cast<int64_t>(member.leagueResult))
        .Bind(10, static_cast<int64_t>(member.received ? 1 : 0))
        .Run();
}

// Highest room number first, which is the latest created, given how CreateLeagueRoom numbers them.
std::vector<LeagueMember> SqlitePlayerStore::LeagueMembershipsOf(const std::string& tvUid) {
    SqliteStatement find(_db, std::string(kMemberColumns) + "WHERE m.tv_uid = ?1 ORDER BY m.room_num DESC");
    find.Bind(1, tvUid);
    std::vector<LeagueMember> members;
    while (find.Step()) members.push_back(MemberFrom(find));
    return members;
}

void SqlitePlayerStore::AddSession(const std::string& tvUid, const std::string& tokenHash,
                                   int64_t expiresAt) {
    SqliteStatement insert(_db, "INSERT INTO sessions (token_hash, tv_uid, expires_at) VALUES (?1, ?2, ?3)");
    insert.Bind(1, tokenHash).Bind(2, tvUid).Bind(3, expiresAt).Run();
}

// The token must belong to this very player and expire strictly after now. PruneSessions uses the
// matching bound and deletes at expires_at <= now.
bool SqlitePlayerStore::SessionValid(const std::string& tvUid, const std::string& tokenHash, int64_t now) {
    SqliteStatement find(_db,
                         "SELECT 1 FROM sessions WHERE token_hash = ?1 AND tv_uid = ?2 AND expires_at > ?3");
    find.Bind(1, tokenHash).Bind(2, tvUid).Bind(3, now);
    return find.Step();
}

// Deletes expired sessions and those beyond the keep longest-lasting ones; on equal expiry the
// later added row wins. With expiries 100, 200 and 300, now = 150 and keep = 1, only 300 remains:
// 100 has expired and 200 is over the count.
void SqlitePlayerStore::PruneSessions(const std::string& tvUid, int64_t now, int keep) {
    SqliteStatement prune(
        _db,
        "DELETE FROM sessions WHERE tv_uid = ?1 AND (expires_at <= ?2 OR token_hash NOT IN "
        "(SELECT token_hash FROM sessions WHERE tv_uid = ?1 ORDER BY expires_at DESC, rowid DESC LIMIT ?3))");
    prune.Bind(1, tvUid).Bind(2, now).Bind(3, static_cast<int64_t>(keep)).Run();
}

}  // namespace nestwell::server

/*
 * Creates three tables and reads and writes them with one short statement per call, with values
 * bound as parameters. A player is found by tv_uid or device_id through one shared query, and its
 * four JSON documents are parsed on reading and dumped to text on writing. The player's row has to
 * exist before an event or order is recorded for it, since both tables reference players. Nothing
 * here begins or commits a transaction.
 */
#include "server/PlayerStore.h"

#include "server/SqliteStatement.h"

namespace nestwell::server {

// IF NOT EXISTS lets this run on a file that already has the tables: their rows stay, and a table
// whose columns differ is not altered.
void PlayerStore::CreateSchema() {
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
    // The key is the pair, so two players may each have an event with the same id, while a second
    // row for the same player and id is rejected.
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
}

// When several players share a device the lowest rowid wins, as device_id has an index but no
// uniqueness rule. Text that is not valid JSON makes parse throw, so a damaged row ends the call
// with an exception and is not reported as a missing player.
std::optional<PlayerRecord> PlayerStore::FindWhere(const std::string& column, const std::string& value) {
    // `column` is one of two fixed names chosen below, never outside text.
    SqliteStatement find(
        _db,
        "SELECT tv_uid, device_id, session_token, user_json, career_json, special_json, state_json "
        "FROM players WHERE " +
            column + " = ?1 ORDER BY rowid LIMIT 1");
    find.Bind(1, value);
    if (!find.Step())
        return std::nullopt;
    PlayerRecord player;
    player.tvUid = find.ColumnText(0);
    player.deviceId = find.ColumnText(1);
    player.sessionToken = find.ColumnText(2);
    player.user = nlohmann::json::parse(find.ColumnText(3));
    player.career = nlohmann::json::parse(find.ColumnText(4));
    player.special = nlohmann::json::parse(find.ColumnText(5));
    player.state = nlohmann::json::parse(find.ColumnText(6));
    return player;
}

std::optional<PlayerRecord> PlayerStore::Find(const std::string& tvUid) {
    return FindWhere("tv_uid", tvUid);
}

std::optional<PlayerRecord> PlayerStore::FindByDevice(const std::string& deviceId) {
    return FindWhere("device_id", deviceId);
}

void PlayerStore::Insert(const PlayerRecord& player) {
    SqliteStatement insert(_db,
                           "INSERT INTO players (tv_uid, device_id, session_token, user_json, career_json, "
                           "special_json, state_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, player.tvUid)
        .Bind(2, player.deviceId)
        .Bind(3, player.sessionToken)
        .Bind(4, player.user.dump())
        .Bind(5, player.career.dump())
        .Bind(6, player.special.dump())
        .Bind(7, player.state.dump());
    insert.Run();
}

// The device id and session token are left out, so changes to them in the record are not stored. A
// tv_uid without a row matches nothing, which SQLite does not treat as an error.
void PlayerStore::Update(const PlayerRecord& player) {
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
}

std::optional<std::string> PlayerStore::AppliedReply(const std::string& tvUid, const std::string& eventId) {
    SqliteStatement find(_db, "SELECT reply FROM applied_events WHERE tv_uid = ?1 AND event_id = ?2");
    find.Bind(1, tvUid).Bind(2, eventId);
    if (!find.Step())
        return std::nullopt;
    return find.ColumnText(0);
}

void PlayerStore::RecordApplied(const std::string& tvUid, const std::string& eventId, int messageType,
                                const std::string& reply) {
    SqliteStatement insert(
        _db, "INSERT INTO applied_events (tv_uid, event_id, message_type, reply) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, tvUid).Bind(2, eventId).Bind(3, static_cast<int64_t>(messageType)).Bind(4, reply);
    insert.Run();
}

std::optional<PlayerStore::StoreOrder> PlayerStore::FindOrder(const std::string& orderId) {
    SqliteStatement find(_db, "SELECT tv_uid, product_id, reply FROM store_orders WHERE order_id = ?1");
    find.Bind(1, orderId);
    if (!find.Step())
        return std::nullopt;
    return StoreOrder{find.ColumnText(0), find.ColumnText(1), find.ColumnText(2)};
}

// The order id alone is the primary key, so an order recorded for one player cannot be recorded
// again for another.
void PlayerStore::RecordOrder(const std::string& orderId, const StoreOrder& order) {
    SqliteStatement insert(
        _db, "INSERT INTO store_orders (order_id, tv_uid, product_id, reply) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, orderId).Bind(2, order.tvUid).Bind(3, order.productId).Bind(4, order.reply);
    insert.Run();
}

}  // namespace nestwell::server

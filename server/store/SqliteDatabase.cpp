/*
 * Owns one SQLite connection and a store of idle prepared statements, grouped by their SQL text.
 * TakeStatement lends a statement, preparing one if none is idle, and GiveBack resets it for
 * reuse. Open must come before either TakeStatement or Exec.
 */
#include "server/store/SqliteDatabase.h"

#include <sqlite3.h>

namespace nestwell::server {

SqliteDatabase::~SqliteDatabase() {
    Close();
}

void SqliteDatabase::Open(const std::filesystem::path& file) {
    // Idle statements belong to the old connection, so they go with it.
    Close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails; it supplies the message and
        // must still be closed.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw SqliteError("cannot open the database " + file.string() + ": " + message);
    }
    _db = db;
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so it is made at each opening.
    Exec("PRAGMA foreign_keys=ON");
}

void SqliteDatabase::Close() {
    for (auto& [sql, statements] : _statements)
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    _statements.clear();
    if (_db) {
        // With statements still lent out, this form defers the real close until they are
        // finalized.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

sqlite3_stmt* SqliteDatabase::TakeStatement(const std::string& sql) {
    if (!_db)
        throw SqliteError("the database is not open");
    auto it = _statements.find(sql);
    if (it != _statements.end() && !it->second.empty()) {
        sqlite3_stmt* statement = it->second.back();
        it->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(_db));
    return statement;
}

void SqliteDatabase::GiveBack(const std::string& sql, sqlite3_stmt* statement) {
    if (!statement)
        return;
    sqlite3_reset(statement);
    // A reset keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(statement);
    std::vector<sqlite3_stmt*>& kept = _statements[sql];
    // At most four idle statements are kept per text.
    if (kept.size() < 4)
        kept.push_back(statement);
    else
        sqlite3_finalize(statement);
}

void SqliteDatabase::Exec(const std::string& sql) {
    if (!_db)
        throw SqliteError("the database is not open");
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the buffer is freed.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

}  // namespace nestwell::server

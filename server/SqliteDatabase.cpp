/*
 * Opens one SQLite connection, sets how it waits, syncs and checks references, runs plain SQL on
 * it and turns SQLite's failures into SqliteError.
 */
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

namespace nestwell::server {

SqliteDatabase::~SqliteDatabase() {
    Close();
}

void SqliteDatabase::Open(const std::filesystem::path& file) {
    Close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle can be set even when opening fails, so the message is copied from it before
        // it is closed.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw SqliteError("cannot open the database " + file.string() + ": " + message);
    }
    _db = db;
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // SQLite leaves REFERENCES unchecked by default, and the setting belongs to the connection,
    // not the file.
    Exec("PRAGMA foreign_keys=ON");
}

void SqliteDatabase::Close() {
    if (_db) {
        // close_v2 puts off the real close until statements still open are finalized.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void SqliteDatabase::Exec(const std::string& sql) {
    if (!_db)
        throw SqliteError("the database is not open");
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

}  // namespace nestwell::server

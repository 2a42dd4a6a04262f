/*
 * Wraps one prepared statement for its lifetime: the constructor takes it from the connection,
 * Bind and Step drive it, and the destructor gives it back under the same SQL text.
 */
#include "server/store/SqliteStatement.h"

#include <sqlite3.h>

namespace nestwell::server {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const std::string& sql)
    : _db(db), _sql(sql), _stmt(db.TakeStatement(sql)) {}

SqliteStatement::~SqliteStatement() {
    _db.GiveBack(_sql, _stmt);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may bind temporaries such as
    // a dump() result.
    if (sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(_db.Handle()));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(_db.Handle()));
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw SqliteError(sqlite3_errmsg(_db.Handle()));
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

// Columns count from 0, unlike Bind positions. NULL becomes an empty string, and taking the length
// from SQLite keeps embedded zero bytes.
std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(_stmt, column);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(_stmt, column)));
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_stmt, column);
}

}  // namespace nestwell::server

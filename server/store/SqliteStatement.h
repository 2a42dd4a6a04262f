#pragma once
// One prepared statement (taken from the connection's kept ones, given back reset when done).
// Values only ever reach SQL through Bind (1-based positions).
#include <cstdint>
#include <string>
#include <string_view>

#include "server/store/SqliteDatabase.h"

struct sqlite3_stmt;

namespace nestwell::server {

class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, int64_t value);

    // Steps once: true while a row is there, false when the statement is done.
    bool Step();
    // Steps to the end (for statements that return no rows).
    void Run();

    std::string ColumnText(int column) const;
    int64_t ColumnInt(int column) const;

private:
    SqliteDatabase& _db;
    std::string _sql;
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace nestwell::server

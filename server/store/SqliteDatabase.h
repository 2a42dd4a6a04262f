#pragma once
// A small wrapper over the sqlite3 C API: one connection, statements with bound parameters only,
// and transactions that roll back unless committed. Every failure throws SqliteError with the
// library's message, so a handler can turn it into an error body and leave the state as it was.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nestwell::server {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (or creates) the file, switches to write-ahead logging with full syncs, so that a
    // committed transaction survives a killed process, and waits up to 5 s for a busy lock.
    void Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return _db != nullptr; }

    // Runs statements without parameters (schema, pragmas, BEGIN/COMMIT).
    void Exec(const std::string& sql);

    sqlite3* Handle() const { return _db; }

    // Prepared statements are kept for the next statement of the same text (preparing costs more
    // than running most of the server's statements). A taken statement is the caller's until it
    // gives it back reset.
    sqlite3_stmt* TakeStatement(const std::string& sql);
    void GiveBack(const std::string& sql, sqlite3_stmt* statement);

private:
    sqlite3* _db = nullptr;
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> _statements;
};

}  // namespace nestwell::server

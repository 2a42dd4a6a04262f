#pragma once
// BEGIN IMMEDIATE on construction; rolled back on destruction unless Commit ran, so an exception
// anywhere in a handler leaves the database exactly as it was.
#include "server/store/SqliteDatabase.h"

namespace nestwell::server {

class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

private:
    SqliteDatabase& _db;
    bool _open = true;
};

}  // namespace nestwell::server

#include "server/store/SqliteTransaction.h"

namespace nestwell::server {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : _db(db) {
    _db.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!_open)
        return;
    try {
        _db.Exec("ROLLBACK");
    } catch (const SqliteError&) {
        // The connection already ended the transaction (for example after a failed COMMIT).
    }
}

void SqliteTransaction::Commit() {
    _db.Exec("COMMIT");
    _open = false;
}

}  // namespace nestwell::server

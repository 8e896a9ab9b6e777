/*
 * Wraps one SQLite connection, its prepared statements and its write transactions in objects that
 * release their handles on destruction. A statement is prepared once, then bound, stepped and
 * reset for each run. A Transaction borrows the connection for a scope and runs the BEGIN, COMMIT
 * and ROLLBACK statements cached in the Database, so the Database must outlive it and two
 * transactions cannot nest.
 */
#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace tl::prefs {

void StatementDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

// SQLITE_STATIC makes SQLite keep the pointer, so the text must stay alive and unchanged until
// Reset().
void Statement::BindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::BindBlob(int index, const void* data, size_t size) {
    sqlite3_bind_blob(stmt_.get(), index, data, static_cast<int>(size), SQLITE_STATIC);
}

void Statement::BindInt(int index, long long value) { sqlite3_bind_int64(stmt_.get(), index, value); }

void Statement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_.get(), index, value); }

int Statement::Step() { return sqlite3_step(stmt_.get()); }

void Statement::Reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());  // bound texts are not copied, so drop them before they dangle
}

bool RunToDone(Statement& s) {
    int rc = s.Step();
    s.Reset();
    return rc == SQLITE_DONE;
}

Database::~Database() { Close(); }

int Database::Open(const std::string& path) {
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    // A failed open usually still leaves a handle in db_, which lets Error() give the reason;
    // Close() frees it later.
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db_, 0);
    return SQLITE_OK;
}

void Database::Close() {
    // Assigning empty statements finalizes the cached ones while their connection still exists.
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::Flush() {
    if (!flushNeeded_ || !db_) return true;
    // A checkpoint syncs the log, copies it into the database file and syncs that too.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Debug::LogError("prefs: cannot flush the stores to disk: " + Error());
    return false;
}

Statement Database::Prepare(std::string_view sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError("prefs: cannot prepare statement: " + Error());
        sqlite3_finalize(s);
        return {};
    }
    return Statement(s);
}

int Database::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

std::string Database::Error() const { return db_ ? sqlite3_errmsg(db_) : "database is not open"; }

namespace {
bool RunCached(Database& db, Statement& s, const char* sql) {
    if (!s) s = db.Prepare(sql);
    return s && RunToDone(s);
}
}  // namespace

// IMMEDIATE takes the write lock at the start, so what is read inside the transaction cannot be
// changed by another connection before the write.
Transaction::Transaction(Database& db) : db_(db) { begun_ = RunCached(db_, db_.begin_, "BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // Some errors make SQLite roll back by itself; autocommit is then on again and a ROLLBACK
    // would fail.
    if (begun_ && !done_ && !sqlite3_get_autocommit(db_.handle())) RunCached(db_, db_.rollback_, "ROLLBACK");
}

bool Transaction::Commit() {
    if (!begun_ || done_) return false;
    if (!RunCached(db_, db_.commit_, "COMMIT")) return false;  // the destructor rolls back
    done_ = true;
    return true;
}

}  // namespace tl::prefs

#pragma once
// Thin RAII layer over the SQLite connection shared by both preference stores (internal to engine/prefs).

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tl::prefs {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const;
};

// A prepared statement kept for reuse; Reset() makes it ready for the next run.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* s) : stmt_(s) {}

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_.get(); }

    void BindText(int index, std::string_view text);
    void BindBlob(int index, const void* data, size_t size);
    void BindInt(int index, long long value);
    void BindDouble(int index, double value);
    int Step();  // SQLITE_ROW, SQLITE_DONE or an error code
    void Reset();

private:
    std::unique_ptr<sqlite3_stmt, StatementDeleter> stmt_;
};

// Runs a statement to completion and resets it, also when it fails.
bool RunToDone(Statement& s);

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating if needed) the file, or ":memory:". Returns an SQLite result code.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Makes every committed write durable on the device (when commits are not synced one by one).
    bool Flush();
    void SetFlushNeeded(bool needed) { flushNeeded_ = needed; }

    Statement Prepare(std::string_view sql);  // empty on failure (logged)
    int Exec(const char* sql);                // SQLite result code; no rows expected
    std::string Error() const;                // message of the last failure
    sqlite3* handle() const { return db_; }

private:
    friend class Transaction;
    Statement begin_, commit_, rollback_;  // prepared once: each write runs them
    sqlite3* db_ = nullptr;
    bool flushNeeded_ = false;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back unless Commit() succeeded.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Begun() const { return begun_; }
    bool Commit();

private:
    Database& db_;
    bool begun_ = false;
    bool done_ = false;
};

}  // namespace tl::prefs

/*
 * Gives the preference tests a temporary data folder, whole-file reads and writes, and SQL access
 * that bypasses the stores. Problems are recorded as non-fatal gtest failures, so the helpers
 * still return and a caller has to check a result such as a null Preferences itself. Every SQL
 * helper opens its own connection and closes it on return. A scratch folder must outlive the
 * stores opened in it, since its destructor deletes the contents.
 */
#include "PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tl::testing {

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tl-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ec);
}

std::unique_ptr<Preferences> OpenOrFail(const fs::path& dir) {
    std::string error;
    auto prefs = Preferences::Open(dir, error);
    EXPECT_NE(prefs, nullptr) << error;
    return prefs;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // A missing file gives an empty string, just as an empty one does.
    return ss.str();
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "contents differ (" << actual.size() << " bytes, expected " << expected.size() << ")";
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderListing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Anything but a regular file is listed with size 0.
        out.push_back(e.path().filename().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0));
    }
    // Directory iteration has no fixed order, so listings are comparable only once sorted.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(const fs::path& file) {
        // Without the create flag, a missing file is an error instead of a new empty database.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Waits up to two seconds for a lock held by a store that is still open.
        sqlite3_busy_timeout(db, 2000);
    }
    ~Connection() { sqlite3_close(db); }
};
}  // namespace

void ExecSql(const fs::path& dbFile, const std::string& sql) {
    Connection c(dbFile);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
}

std::string QueryText(const fs::path& dbFile, const std::string& sql) {
    Connection c(dbFile);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(c.db);
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW) {
        auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
        // SQLite returns a null pointer for NULL and for an empty blob, and both become "". Taking
        // the length from SQLite keeps embedded NUL bytes.
        out.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return out;
}

long long QueryInt(const fs::path& dbFile, const std::string& sql) {
    Connection c(dbFile);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(c.db);
    // -1 means that no row came back, which differs from a count of 0.
    long long out = -1;
    if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return out;
}

void ExecSqlWithBlob(const fs::path& dbFile, const std::string& sql, const std::string& blob) {
    Connection c(dbFile);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(c.db);
    sqlite3_bind_blob(s, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    // Expects a statement that returns no rows, since a row would give SQLITE_ROW instead.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(c.db);
    sqlite3_finalize(s);
}

}  // namespace tl::testing

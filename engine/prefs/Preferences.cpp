/*
 * Opens the preferences folder and builds a plain and a secure store on one SQLite database. Open
 * locks the folder, checks the database and moves a damaged one aside, turns on write-ahead
 * logging, creates the tables, settles the key and then loads both stores. That order matters: the
 * lock must be held before files are moved, and the choice of key depends on the rows in the
 * secure table. Helpers pass failures up as an error string, which Open logs before it returns
 * null. OpenInMemory builds the same stores without files.
 */
#include "engine/prefs/Preferences.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlainStore.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/SecureStore.h"

namespace fs = std::filesystem;

namespace tl {

namespace prefs {

// An flock held on prefs.lock for the life of the stores. flock is per open file, so a second open in the
// same process is refused just like one from another process.
class FolderLock {
public:
    // Does not wait: if the lock is taken it returns null at once, with the reason in error. The
    // lock file itself is left in place, since the lock and not the file's existence marks the
    // folder as used.
    static std::unique_ptr<FolderLock> Acquire(const fs::path& path, std::string& error) {
        // O_CLOEXEC keeps the descriptor out of programs started by the game, which would
        // otherwise hold the lock after the game has ended. O_NOFOLLOW refuses a symbolic link
        // under this name.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = "prefs: cannot open lock file " + path.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, because close may overwrite errno.
            int err = errno;
            ::close(fd);
            error = err == EWOULDBLOCK
                        ? "prefs: the data folder " + path.parent_path().string() +
                              " is already in use by another running game (" + path.filename().string() + " is locked)"
                        : "prefs: cannot lock " + path.string() + ": " + std::strerror(err);
            return nullptr;
        }
        return std::make_unique<FolderLock>(fd);
    }

    // Takes ownership of an already locked descriptor. Copying is deleted below because two owners
    // would close it twice.
    explicit FolderLock(int fd) : fd_(fd) {}
    ~FolderLock() { ::close(fd_); }  // closing releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace prefs

namespace {

using prefs::Blob;
using prefs::Database;
using prefs::SecretKey;
using prefs::Statement;

// Stored in the file as user_version, which is 0 in a new database.
constexpr int kSchemaVersion = 1;

// The value column of plain has no declared type on purpose: SQLite then keeps the storage class
// that was bound, which the plain store checks when it reads a row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS plain(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secure(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, blob BLOB NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS quarantine(id INTEGER PRIMARY KEY, key TEXT NOT NULL, type INTEGER, blob BLOB,"
    " time INTEGER NOT NULL, reason TEXT);";

// UTC keeps the names independent of the local time zone, and with the year first they sort by
// age.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &utc);
    return buf;
}

// A name beside `file` that is not taken yet: <name>.damaged-<timestamp>[-n].
fs::path AsideName(const fs::path& file) {
    std::string base = file.string() + ".damaged-" + Timestamp();
    fs::path candidate = base;
    std::error_code ec;
    // The -wal name is checked too, because renaming replaces an existing file and could destroy
    // an older rescued log. If the plain name is taken, -1 is tried, then -2.
    for (int n = 1; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

bool RenameIfPresent(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    // Nothing to move counts as success: the -wal and -shm files often do not exist.
    if (!fs::exists(from, ec)) return true;
    fs::rename(from, to, ec);
    if (ec) {
        error = "prefs: cannot move " + from.string() + " aside to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// A created or renamed file survives a power cut only once its directory is synced too. This is
// best effort, and a failure is not reported.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Damaged lets the caller move the file aside and start again. Failed, for example a locked file
// or a missing permission, leaves it where it is, since its content may be fine.
enum class DbCheck { Ok, Damaged, Failed };

bool IsDamageCode(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

// A file that does not start with the SQLite header is refused before SQLite touches it (or its -wal).
bool HasForeignHeader(const fs::path& path) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // missing: a new database; unreadable: SQLite reports it
    char head[sizeof kHeader] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // An empty file passes, because SQLite treats it as a new database. A file of 5 bytes does
    // not, being shorter than the 16-byte header.
    return got != 0 && (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kHeader, sizeof head) != 0);
}

// Opens the file and runs a quick integrity check. `why` says what was wrong. Until the check has
// passed, closing the connection neither checkpoints nor removes the -wal file, so a damaged set of
// files is kept exactly as found.
DbCheck OpenAndCheck(Database& db, const fs::path& path, std::string& why) {
    if (HasForeignHeader(path)) {
        why = "file is not a database";
        return DbCheck::Damaged;
    }
    int rc = db.Open(path.string());
    if (rc != SQLITE_OK) {
        // Without an open connection there is no message to ask for, so the text comes from the
        // result code alone.
        why = db.IsOpen() ? db.Error() : sqlite3_errstr(rc);
        db.Close();
        return IsDamageCode(rc) ? DbCheck::Damaged : DbCheck::Failed;
    }
    // Waits up to two seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(db.handle(), 2000);
    // Turns both settings on with 1 and off with 0: no checkpoint when the connection closes, and
    // no removal of the -wal file.
    auto keepWalOnClose = [&](int keep) {
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep, nullptr);
        sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    };
    keepWalOnClose(1);
    Statement check = db.Prepare("PRAGMA quick_check");
    // If the statement cannot even be prepared, the connection's error code says whether damage
    // was the reason.
    rc = check ? check.Step() : sqlite3_errcode(db.handle());
    if (rc == SQLITE_ROW) {
        // A sound database gives the single row \"ok\". Otherwise the rows describe problems, and
        // the first one is enough for the message.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string result = text ? text : "";
        // Ends the statement before the connection can be closed below. The text was copied first,
        // because SQLite's pointer is valid only as long as the statement.
        check = {};
        if (result == "ok") {
            // The file has passed, so closing may tidy up the log in the normal way again.
            keepWalOnClose(0);
            return DbCheck::Ok;
        }
        // Keeps the report on one line and at most 200 characters plus dots, since it ends up in
        // the log.
        std::replace(result.begin(), result.end(), '\n', ' ');
        if (result.size() > 200) result = result.substr(0, 200) + "...";
        why = "integrity check: " + result;
        db.Close();
        return DbCheck::Damaged;
    }
    // The message is fetched before the statement and the connection go away.
    why = db.Error();
    check = {};
    db.Close();
    return IsDamageCode(rc) ? DbCheck::Damaged : DbCheck::Failed;
}

// Opens prefs.sqlite3; a damaged file is moved aside (with its -wal and -shm) and a fresh one started.
bool OpenDatabaseFile(Database& db, const fs::path& path, std::string& error) {
    std::string why;
    DbCheck state = OpenAndCheck(db, path, why);
    if (state == DbCheck::Failed) {
        error = "prefs: cannot open " + path.string() + ": " + why;
        return false;
    }
    if (state == DbCheck::Damaged) {
        fs::path aside = AsideName(path);
        // SQLite finds the log files by the database's name, so the three move together under one
        // new base name. A -wal left behind would sit beside a fresh database it does not belong
        // to.
        if (!RenameIfPresent(path, aside, error) ||
            !RenameIfPresent(path.string() + "-wal", aside.string() + "-wal", error) ||
            !RenameIfPresent(path.string() + "-shm", aside.string() + "-shm", error)) {
            return false;
        }
        SyncDirectory(path.parent_path());
        Debug::LogError("prefs: the database " + path.string() + " is damaged (" + why + "); kept it as " +
                        aside.filename().string() + " and started a fresh one");
        // The path is free now, so this creates a new database. Its result is final: a second
        // failure is reported and not retried.
        state = OpenAndCheck(db, path, why);
        if (state != DbCheck::Ok) {
            error = "prefs: cannot start a fresh database " + path.string() + ": " + why;
            return false;
        }
    }
    return true;
}

bool PragmaIs(Database& db, const char* sql, const char* expected) {
    Statement s = db.Prepare(sql);
    if (!s || s.Step() != SQLITE_ROW) return false;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return text && std::strcmp(text, expected) == 0;
}

int UserVersion(Database& db) {
    Statement s = db.Prepare("PRAGMA user_version");
    // A failed read gives -1, which is below the schema version, so CreateSchema tries to write
    // and reports the real error there.
    return s && s.Step() == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : -1;
}

// Makes the tables of a new database; an existing one is left byte for byte as it is.
bool CreateSchema(Database& db, std::string& error) {
    // A new file has 0, and 0 >= 1 is false, so the tables are made. A file with a higher version
    // is also accepted unchanged.
    if (UserVersion(db) >= kSchemaVersion) return true;
    prefs::Transaction tx(db);
    if (!tx.Begun() || db.Exec(kSchema) != SQLITE_OK) {
        error = "prefs: cannot create the tables: " + db.Error();
        return false;
    }
    std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (db.Exec(version.c_str()) != SQLITE_OK || !tx.Commit()) {
        error = "prefs: cannot create the tables: " + db.Error();
        return false;
    }
    return true;
}

long long CountSecureRows(Database& db) {
    Statement s = db.Prepare("SELECT count(*) FROM secure");
    // -1 keeps a failed count apart from an empty table. Read as 0, it would allow the key to be
    // replaced while sealed values still exist.
    if (!s || s.Step() != SQLITE_ROW) return -1;
    return sqlite3_column_int64(s.get(), 0);
}

// Returns an empty blob both when the name is absent and when the read fails, so callers cannot
// tell the two apart.
Blob ReadMeta(Database& db, const char* name) {
    Statement s = db.Prepare("SELECT value FROM meta WHERE name = ?1");
    if (!s) return {};
    s.BindText(1, name);
    if (s.Step() != SQLITE_ROW) return {};
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s.get(), 0));
    // The bytes are copied because SQLite's memory is valid only as long as the statement. A NULL
    // value has length 0 and gives an empty blob.
    return Blob(p, p + sqlite3_column_bytes(s.get(), 0));
}

bool WriteMeta(Database& db, const char* name, const Blob& value) {
    Statement s = db.Prepare("INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
    if (!s) return false;
    s.BindText(1, name);
    s.BindBlob(2, value.data(), value.size());
    return prefs::RunToDone(s);
}

// The caller may make a new key after Missing or WrongSize, but not after Unreadable, where a good
// key may still be on the disk.
enum class KeyRead { Ok, Missing, WrongSize, Unreadable };

KeyRead ReadKeyFile(const fs::path& path, SecretKey& key, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Only a file that does not exist counts as missing. A denied permission, for instance, is
        // reported as unreadable, so that it does not lead to a new key.
        if (errno == ENOENT) return KeyRead::Missing;
        why = std::strerror(errno);
        return KeyRead::Unreadable;
    }
    struct stat st {};
    KeyRead result = KeyRead::Ok;
    // The checks use the open descriptor, so they describe the same file that is read below, even
    // if the name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = KeyRead::Unreadable;
    } else if (st.st_size != static_cast<off_t>(SecretKey::kSize)) {
        // The exact size is required before reading, so a cut or extended file is not taken for a
        // key.
        why = std::to_string(st.st_size) + " bytes instead of " + std::to_string(SecretKey::kSize);
        result = KeyRead::WrongSize;
    } else if (::read(fd, key.bytes.data(), key.bytes.size()) != static_cast<ssize_t>(key.bytes.size())) {
        why = "short read";
        result = KeyRead::Unreadable;
    } else if ((st.st_mode & 077) != 0) {
        // Mode 0644 masked with 077 leaves 044 and gets here; 0600 leaves 0 and does not. The key
        // is still used, so this is only a warning.
        Debug::LogWarning("prefs: " + path.string() + " was readable by others; restricted it to its owner");
        ::fchmod(fd, 0600);
    }
    ::close(fd);
    // On a result other than Ok the key's bytes must not be used; a short read may have filled
    // part of them.
    return result;
}

bool CreateKeyFile(const fs::path& path, SecretKey& key, std::string& error) {
    key.Generate();
    // O_EXCL makes the call fail if the file already exists, so a key is never overwritten here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "prefs: cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 &&  // exactly 0600 whatever the umask
              ::write(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size()) &&
              ::fsync(fd) == 0;
    // Kept for the message below, because close and unlink can change errno.
    int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());  // our own half-written file
        error = "prefs: cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    // The file's content was synced above; this makes its name durable too, before values are
    // sealed with the key.
    SyncDirectory(path.parent_path());
    return true;
}

// Loads the install's key, or makes one when the database holds no secure values yet. With secure values
// present, a missing, damaged or foreign key file stops the open: a new key would make every stored value
// unreadable, while refusing keeps them intact until the right prefs.key is put back.
bool LoadOrCreateKey(Database& db, const fs::path& dir, SecretKey& key, std::string& error) {
    fs::path keyPath = dir / Preferences::kKeyFile;
    long long rows = CountSecureRows(db);
    if (rows < 0) {
        error = "prefs: cannot read the secure store: " + db.Error();
        return false;
    }
    // Empty in a new database. Otherwise it is the value recorded for the key last accepted, which
    // shows whether the file holds that same key.
    Blob check = ReadMeta(db, "key_check");
    std::string why;
    KeyRead read = ReadKeyFile(keyPath, key, why);
    // Used only while secure values exist. It changes nothing on disk, so putting the right file
    // back is enough to recover.
    auto refuse = [&](const std::string& problem) {
        error = "prefs: " + problem + ", but " + (dir / Preferences::kDatabaseFile).string() + " holds " +
                std::to_string(rows) + (rows == 1 ? " secure value" : " secure values") +
                " sealed with its key; nothing was changed - put the matching " + Preferences::kKeyFile +
                " back to open it";
        return false;
    };

    switch (read) {
        case KeyRead::Ok:
            // The normal start: the key matches its recorded check, and nothing needs to be
            // written.
            if (!check.empty() && VerifyKeyCheck(key, check)) return true;
            // A different key is refused only if there are values to lose. With no rows it is
            // adopted, and its check value replaces the old one below.
            if (!check.empty() && rows > 0) return refuse(keyPath.string() + " is not the key of this database");
            break;  // first start with this key: record its check value
        case KeyRead::Unreadable:
            error = "prefs: cannot read " + keyPath.string() + ": " + why;
            return false;
        case KeyRead::Missing:
        case KeyRead::WrongSize: {
            // With 3 rows and no key file the open stops here; with 0 rows nothing depends on the
            // old key and a new one is made.
            if (rows > 0) {
                return refuse(read == KeyRead::Missing ? keyPath.string() + " is missing"
                                                       : keyPath.string() + " is damaged (" + why + ")");
            }
            if (read == KeyRead::WrongSize) {
                // The wrong-sized file is kept under another name, which also frees the path that
                // CreateKeyFile insists on finding empty.
                fs::path aside = AsideName(keyPath);
                if (!RenameIfPresent(keyPath, aside, error)) return false;
                Debug::LogError("prefs: " + keyPath.string() + " is damaged (" + why + "); kept it as " +
                                aside.filename().string() + " and made a new key");
            }
            if (!CreateKeyFile(keyPath, key, error)) return false;
            break;
        }
    }
    // Reached with a new key or with an existing one not yet recorded. Later starts compare the
    // key file with this value.
    if (!WriteMeta(db, "key_check", prefs::MakeKeyCheck(key))) {
        error = "prefs: cannot record the key check: " + db.Error();
        return false;
    }
    return true;
}

// JSON numbers are doubles; go through the shortest float text so 0.1f dumps as 0.1.
double FloatForJson(float v) {
    // Widening 0.1f directly would give 0.10000000149011612. Printing the float gives \"0.1\", and
    // parsing that gives the double which dumps as 0.1. The buffer has room to spare for the
    // shortest text of a float and its terminator.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

nlohmann::json StoreJson(const PrefsStore& store) {
    // Starts as an empty object, so a store without entries dumps as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    for (const PrefEntry& e : store.All()) {
        switch (e.type()) {
            case PrefType::Int: out[e.key] = std::get<int>(e.value); break;
            case PrefType::Float: out[e.key] = FloatForJson(std::get<float>(e.value)); break;
            case PrefType::String: out[e.key] = std::get<std::string>(e.value); break;
        }
    }
    return out;
}

}  // namespace

Preferences::Preferences(Private) {}
// Defined here because lock_ points to a FolderLock, whose definition is in this source file, and
// deleting it needs the complete type.
Preferences::~Preferences() = default;

// Both accessors depend on Start having made the stores. Open and OpenInMemory do not return an
// object before that.
PrefsStore& Preferences::Plain() { return *plain_; }
PrefsStore& Preferences::Secure() { return *secure_; }

std::unique_ptr<Preferences> Preferences::Open(const fs::path& dataDir, std::string& error, PrefsDurability durability) {
    error.clear();
    // Logs the error set just before. The half-built object is destroyed as Open returns, which
    // also releases the folder lock.
    auto fail = [&]() -> std::unique_ptr<Preferences> {
        Debug::LogError(error);
        return nullptr;
    };
    // A negative result means failure; 1 only says that the library was initialised before, so
    // opening a second time is fine.
    if (sodium_init() < 0) {
        error = "prefs: libsodium failed to initialise";
        return fail();
    }
    std::error_code ec;
    // A folder that already exists is not an error.
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = "prefs: cannot create the data folder " + dataDir.string() + ": " + ec.message();
        return fail();
    }

    auto p = std::make_unique<Preferences>(Private{});
    p->dataDir_ = dataDir;
    // Taken before the database is opened, because the next step may rename files that another
    // running game would be using.
    p->lock_ = prefs::FolderLock::Acquire(dataDir / kLockFile, error);
    if (!p->lock_) return fail();

    p->db_ = std::make_unique<Database>();
    Database& db = *p->db_;
    if (!OpenDatabaseFile(db, dataDir / kDatabaseFile, error)) return fail();
    // In WAL mode a commit has written its log frames before it returns, so a killed process loses nothing
    // with either setting; FULL adds an fsync per commit so that a power cut does not either.
    bool syncEachWrite = durability == PrefsDurability::PowerLoss;
    db.SetFlushNeeded(!syncEachWrite);
    // Compared with the answer because SQLite can keep the old journal mode without returning an
    // error.
    if (!PragmaIs(db, "PRAGMA journal_mode = WAL", "wal") ||
        db.Exec(syncEachWrite ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL") != SQLITE_OK) {
        error = "prefs: cannot switch " + (dataDir / kDatabaseFile).string() + " to write-ahead logging: " + db.Error();
        return fail();
    }
    if (!CreateSchema(db, error)) return fail();

    p->key_ = std::make_unique<SecretKey>();
    // Needs the tables from the step above, since it counts the secure rows and reads the recorded
    // key check.
    if (!LoadOrCreateKey(db, dataDir, *p->key_, error)) return fail();
    if (!p->Start(error)) return fail();
    return p;
}

// Makes stores that last as long as the object, with no folder, lock or key file. It does not
// return null: a failure ends the process.
std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    auto p = std::make_unique<Preferences>(Private{});
    p->db_ = std::make_unique<Database>();
    std::string error;
    p->key_ = std::make_unique<SecretKey>();
    // Evaluated left to right and stopped at the first failure, so the key is generated only after
    // libsodium is ready.
    bool ok = sodium_init() >= 0 && p->db_->Open(":memory:") == SQLITE_OK && CreateSchema(*p->db_, error);
    if (ok) p->key_->Generate();
    if (!ok || !p->Start(error)) {
        Debug::LogError("prefs: cannot make in-memory stores: " + error);  // out of memory; nothing to fall back to
        std::abort();
    }
    return p;
}

// The plain store keeps a reference to *db_, so the database must stay in place for as long as the
// store is used.
bool Preferences::Start(std::string& error) {
    plain_ = std::make_unique<prefs::PlainStore>(*db_);
    secure_ = std::make_unique<prefs::SecureStore>(*db_, *key_);
    // The secure store is not loaded if the plain one fails, so the message shows the database
    // error of the store that failed.
    if (!plain_->Load() || !secure_->Load()) {
        error = "prefs: cannot load the stores: " + db_->Error();
        return false;
    }
    return true;
}

std::string Preferences::DumpJson(int indent) const {
    nlohmann::json out = {{"plain", StoreJson(*plain_)}, {"secure", StoreJson(*secure_)}};
    // Invalid UTF-8 in a stored string is replaced in the output; the library's default would
    // throw an exception. A negative indent gives one compact line.
    return out.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tl

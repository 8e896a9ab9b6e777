#pragma once
// The game's two preference stores in one SQLite database in the data folder:
//   prefs.sqlite3  the database (write-ahead log, every write committed before it returns)
//   prefs.key      the install's 32-byte key for the tamper-resistant store (mode 0600, never logged)
//   prefs.lock     held with an exclusive lock while open, so only one running game uses the folder
// Not thread-safe: used from the main thread.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace tl {

class Engine;

namespace prefs {
class Database;
class PlainStore;
class SecureStore;
struct SecretKey;
class FolderLock;
}  // namespace prefs

// What a write that has returned survives.
enum class PrefsDurability {
    ProcessCrash,  // the game being killed; a power cut may lose the last writes (never the database) unless flushed
    PowerLoss,     // also a power cut: each write is synced to the device before it returns (one fsync a write)
};

class Preferences {
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr const char* kDatabaseFile = "prefs.sqlite3";
    static constexpr const char* kKeyFile = "prefs.key";
    static constexpr const char* kLockFile = "prefs.lock";

    // Opens the stores in `dataDir` (created if missing). On failure returns null, with `error` set and logged.
    // With ProcessCrash, Flush() (PlayerPrefs::Save) syncs everything written so far to the device.
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& dataDir, std::string& error,
                                             PrefsDurability durability = PrefsDurability::ProcessCrash);
    // Fresh stores with a random key and nothing on disk (tests, or a run without a data folder).
    static std::unique_ptr<Preferences> OpenInMemory();

    explicit Preferences(Private);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    PrefsStore& Plain();
    PrefsStore& Secure();  // tamper-resistant

    // Every key of both stores, secure values decrypted: {"plain":{...},"secure":{...}}. indent < 0: one line.
    std::string DumpJson(int indent = -1) const;

    const std::filesystem::path& DataDir() const { return dataDir_; }  // empty when in memory

    // Attaches stores to an engine; the PlayerPrefs/SecurePrefs facades of that engine use them.
    static void Install(Engine& engine, std::unique_ptr<Preferences> prefs);
    // The stores of an engine: the installed ones, else in-memory ones made on first use.
    static Preferences& Of(Engine& engine);

private:
    bool Start(std::string& error);  // schema, key, stores; the database is already open

    std::filesystem::path dataDir_;
    std::unique_ptr<prefs::FolderLock> lock_;  // declared first: released last
    std::unique_ptr<prefs::Database> db_;
    std::unique_ptr<prefs::SecretKey> key_;
    std::unique_ptr<prefs::PlainStore> plain_;
    std::unique_ptr<prefs::SecureStore> secure_;
};

}  // namespace tl

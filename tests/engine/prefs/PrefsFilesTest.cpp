// The data folder: one running game at a time, and damaged database files kept aside.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"

namespace tl {
namespace {

namespace fs = std::filesystem;
using testing::FolderListing;
using testing::OpenOrFail;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

TEST(PrefsFolderLock, SecondOpenInTheSameProcessFailsAndChangesNothing) {
    ScratchDir dir;
    auto first = OpenOrFail(dir.path());
    ASSERT_TRUE(first);
    first->Secure().SetInt("COINS", 100);
    // Names, sizes and database bytes are recorded first, to prove that the refused open neither
    // adds nor changes a file.
    auto listing = FolderListing(dir.path());
    std::string db = ReadFile(dir / Preferences::kDatabaseFile);

    LogCapture log;
    std::string error;
    EXPECT_EQ(Preferences::Open(dir.path(), error), nullptr);
    EXPECT_NE(error.find("already in use"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("already in use"));
    EXPECT_EQ(FolderListing(dir.path()), listing);
    EXPECT_TRUE(testing::SameBytes(ReadFile(dir / Preferences::kDatabaseFile), db));

    first->Secure().SetInt("COINS", 150);  // the first owner carries on
    // Destroying the owner releases the folder, which the next open depends on.
    first.reset();
    auto again = OpenOrFail(dir.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Secure().GetInt("COINS"), 150);
}

TEST(PrefsFolderLock, OpenFailsWhileAnotherProcessHoldsTheFolder) {
    ScratchDir dir;
    // Two pipes order the processes: ready tells the parent that the child holds the folder, and
    // release tells the child to let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto prefs = Preferences::Open(dir.path(), error);
        if (!prefs) _exit(2);
        prefs->Plain().SetInt("OWNER", 1);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        // Blocks until the parent has made its attempt, so the folder stays held throughout.
        if (read(release[0], &c, 1) != 1) _exit(4);
        // _exit runs no destructors, so the store is closed explicitly first.
        prefs.reset();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The child is now waiting on the release pipe and writes nothing, so any difference in the
    // listing would come from the refused open.
    auto listing = FolderListing(dir.path());

    std::string error;
    EXPECT_EQ(Preferences::Open(dir.path(), error), nullptr);
    EXPECT_NE(error.find("already in use"), std::string::npos) << error;
    EXPECT_EQ(FolderListing(dir.path()), listing);

    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child to end guarantees that the folder is free before the open below.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->Plain().GetInt("OWNER"), 1);
}

// Log files share the prefix of their database, so without a suffix the names containing -wal or
// -shm are skipped and only the database itself counts. Any count other than one records a failure
// but still returns: an empty path for none, the last match for several.
fs::path OnlyFileStartingWith(const fs::path& dir, const std::string& prefix, const std::string& suffix = "") {
    fs::path found;
    int count = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        bool suffixOk = suffix.empty() ? name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos
                                       : name.ends_with(suffix);
        if (name.starts_with(prefix) && suffixOk) {
            found = e.path();
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << prefix << "*" << suffix;
    return found;
}

// Overwrites pages 3 to 8 of a real database, leaving a valid header.
void SmashPages(const fs::path& db) {
    std::string bytes = ReadFile(db);
    // The overwritten range ends at byte 36864, so a file above 40960 bytes contains it fully and
    // keeps its size.
    ASSERT_GT(bytes.size(), 10u * 4096u);
    // The cast keeps the low byte, so the pattern starts 3, 10, 17 at offset 12288.
    for (size_t i = 3 * 4096; i < 9 * 4096; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    WriteFile(db, bytes);
}

// One way of damaging a folder. The name labels failures and also picks out the case whose -shm
// file is not compared.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;  // on a folder with 400 plain values and one secure value
};

TEST(PrefsDamagedDatabase, IsKeptAsideUntouchedWithAnErrorAndAFreshOneStarts) {
    const std::vector<DamageCase> cases = {
        {"not a database",
         [](const fs::path& dir) { WriteFile(dir / Preferences::kDatabaseFile, std::string(5000, 'x')); }},
        {"not a database, with log files",
         [](const fs::path& dir) {
             fs::path db = dir / Preferences::kDatabaseFile;
             WriteFile(db, "garbage, not a database");
             // The log files hold arbitrary bytes as well, and must be kept next to the damaged
             // database unchanged.
             WriteFile(db.string() + "-wal", "wal bytes");
             WriteFile(db.string() + "-shm", "shm bytes");
         }},
        {"damaged pages", [](const fs::path& dir) { SmashPages(dir / Preferences::kDatabaseFile); }},
        {"damaged pages, with a live log",
         [](const fs::path& dir) {
             fs::path db = dir / Preferences::kDatabaseFile;
             std::string dbBytes, walBytes;
             {
                 // Both files are read while the store is open, because a clean close moves the
                 // log into the database and removes it. The saved bytes are written back after
                 // the close, which recreates the state of a killed process.
                 auto prefs = OpenOrFail(dir);
                 ASSERT_TRUE(prefs);
                 prefs->Plain().SetInt("LATE", 1);
                 dbBytes = ReadFile(db);  // as a killed game would leave them
                 walBytes = ReadFile(db.string() + "-wal");
             }
             ASSERT_FALSE(walBytes.empty());
             WriteFile(db, dbBytes);
             WriteFile(db.string() + "-wal", walBytes);
             SmashPages(db);
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path db = dir / Preferences::kDatabaseFile;
        {
            auto prefs = OpenOrFail(dir.path());
            ASSERT_TRUE(prefs);
            // 400 values of 200 bytes come to 80000 bytes, well above the size SmashPages
            // requires.
            for (int i = 0; i < 400; ++i) prefs->Plain().SetString("K" + std::to_string(i), std::string(200, 'v'));
            prefs->Secure().SetInt("COINS", 100);
        }
        std::string key = ReadFile(dir / Preferences::kKeyFile);
        c.damage(dir.path());
        std::map<std::string, std::string> before;  // "", "-wal", "-shm" -> bytes
        // Only files that exist are recorded, so a case without log files compares just the
        // database.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (fs::exists(db.string() + suffix)) before[suffix] = ReadFile(db.string() + suffix);
        }

        LogCapture log;
        {
            // Damage must not make the open fail: it succeeds with both stores empty.
            auto prefs = OpenOrFail(dir.path());
            ASSERT_TRUE(prefs);
            EXPECT_TRUE(prefs->Plain().All().empty());
            EXPECT_TRUE(prefs->Secure().All().empty());
            prefs->Secure().SetInt("COINS", 5);
        }
        ASSERT_FALSE(log.Lines().empty());
        // The error has to be the first line logged.
        EXPECT_EQ(log.Lines().at(0).level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("damaged"));

        fs::path aside = OnlyFileStartingWith(dir.path(), "prefs.sqlite3.damaged-");
        EXPECT_TRUE(log.Contains(aside.filename().string()));
        for (const auto& [suffix, bytes] : before) {
            if (suffix == "-shm" && c.name == std::string("damaged pages, with a live log")) continue;  // an index SQLite rebuilds
            // The log keeps its suffix after the new name, so SQLite still pairs it with the kept
            // database.
            EXPECT_TRUE(testing::SameBytes(ReadFile(aside.string() + suffix), bytes)) << "file prefs.sqlite3" << suffix;
        }
        EXPECT_EQ(ReadFile(dir / Preferences::kKeyFile), key);  // the kept copy stays readable with it

        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        // 5 comes from the fresh database, where the damaged one had 100, so the replacement
        // persists like any other.
        EXPECT_EQ(prefs->Secure().GetInt("COINS"), 5);
    }
}

TEST(PrefsDamagedDatabase, AFolderThatCannotBeMadeFailsCleanly) {
    ScratchDir dir;
    WriteFile(dir / "file", "in the way");
    std::string error;
    // "file" is a regular file, so no folder can be created beneath it.
    EXPECT_EQ(Preferences::Open(dir / "file" / "sub", error), nullptr);
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir / "file"), "in the way");
}

}  // namespace
}  // namespace tl

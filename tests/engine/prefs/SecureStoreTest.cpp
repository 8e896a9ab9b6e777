// The tamper-resistant store: edited, swapped and relabelled values, quarantine, and the key file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"

namespace tl {
namespace {

namespace fs = std::filesystem;
using testing::ExecSql;
using testing::ExecSqlWithBlob;
using testing::OpenOrFail;
using testing::QueryInt;
using testing::QueryText;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

// Writes each byte as two lowercase hex digits, high half first: 0x3a gives c >> 4 = 3 and c & 15
// = 10, so "3a". The loop takes unsigned char because a signed byte above 0x7f would shift to a
// negative index.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Gives every test a folder whose closed database holds three sealed values. Tests then edit the
// file through their own SQL connection and reopen the store to see what it makes of the edit.
class SecureStoreTest : public ::testing::Test {
protected:
    // The store is a local, so it is gone when SetUp returns and a test starts from what reached
    // the disk, not from values still held in memory.
    void SetUp() override {
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        prefs->Secure().SetInt("COINS", 100);
        prefs->Secure().SetInt("LEVEL", 3);
        prefs->Secure().SetString("NAME", "PLAYER");
    }

    fs::path Db() const { return dir / Preferences::kDatabaseFile; }
    // Fetches the sealed bytes as stored, without the store's help. The key is pasted into the SQL
    // unescaped, so it must not contain a quote.
    std::string Blob(const char* key) const {
        return QueryText(Db(), std::string("SELECT blob FROM secure WHERE key = '") + key + "'");
    }
    // Flips one bit of the sealed text of `key`, as a hand edit of the file would.
    std::string TamperWith(const char* key) {
        std::string blob = Blob(key);
        EXPECT_GT(blob.size(), 30u);
        // XOR with 1 changes the byte whatever its value, so the edit can't turn out to be a
        // no-op. Index 30 is the 31st byte, hence the size check above.
        blob[30] = static_cast<char>(blob[30] ^ 0x01);
        // The bytes go in as a bound parameter because sealed data may hold quotes or zero bytes
        // that would break SQL text.
        ExecSqlWithBlob(Db(), std::string("UPDATE secure SET blob = ?1 WHERE key = '") + key + "'", blob);
        // The edited bytes are returned so that callers can check that quarantine holds exactly
        // them, not the value from before the edit.
        return blob;
    }
    long long Quarantined(const char* key) const {
        return QueryInt(Db(), std::string("SELECT count(*) FROM quarantine WHERE key = '") + key + "'");
    }

    ScratchDir dir;
};

TEST_F(SecureStoreTest, EditedValueReadsAsAbsentAndIsKeptInQuarantineAcrossLaterWrites) {
    std::string tampered = TamperWith("COINS");
    std::string key = ReadFile(dir / Preferences::kKeyFile);
    // Capturing starts before the first open and lasts through the second, so the count near the
    // end covers both.
    LogCapture log;
    {
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        EXPECT_FALSE(prefs->Secure().HasKey("COINS"));
        // -5 was not stored under any key, so getting it back shows that the default was used and
        // not some decoded remains of the edited value.
        EXPECT_EQ(prefs->Secure().GetInt("COINS", -5), -5);
        EXPECT_EQ(prefs->Secure().GetInt("LEVEL"), 3);
        EXPECT_EQ(prefs->Secure().GetString("NAME"), "PLAYER");
        // HasKey and GetInt have both asked for the key by now, yet the log names it once: asking
        // again does not report again.
        EXPECT_EQ(log.Count("\"COINS\""), 1);
        EXPECT_TRUE(log.Contains("integrity check"));

        // Moved aside as soon as it was found, so the write below cannot replace it.
        EXPECT_EQ(QueryText(Db(), "SELECT blob FROM quarantine WHERE key = 'COINS'"), tampered);
        EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM secure WHERE key = 'COINS'"), 0);
        // Writes the same key while its damaged row sits in quarantine. The second open must find
        // the new 7 in the store and the old bytes still set aside.
        prefs->Secure().SetInt("COINS", 7);
    }
    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->Secure().GetInt("COINS"), 7);
    EXPECT_EQ(Quarantined("COINS"), 1);
    EXPECT_EQ(QueryText(Db(), "SELECT blob FROM quarantine WHERE key = 'COINS'"), tampered);
    EXPECT_EQ(log.Count("integrity check"), 1);  // reported once, when found

    // The key file's bytes must not leak into the log, neither raw nor as hex.
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(key), std::string::npos);
        EXPECT_EQ(line.text.find(Hex(key)), std::string::npos);
    }
}

// An edit made through another connection while the game runs is not overwritten by the game's next change.
TEST_F(SecureStoreTest, EditWhileOpenIsQuarantinedBeforeTheNextChangeOfTheKey) {
    // The three ways a key can be changed here. In each, the store has to look at the row on disk
    // before replacing or removing it, since its own last write of 100 no longer matches the file.
    const std::vector<std::pair<const char*, std::function<void(PrefsStore&)>>> changes = {
        {"write", [](PrefsStore& s) { s.SetInt("COINS", 50); }},
        {"delete", [](PrefsStore& s) { s.DeleteKey("COINS"); }},
        {"delete all", [](PrefsStore& s) { s.DeleteAll(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The rounds share one folder. Clearing what the round before left makes the count of 1
        // below speak for this round alone.
        ExecSql(Db(), "DELETE FROM quarantine");
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        // Puts a valid COINS row back, as the previous round has overwritten or deleted it. The
        // edit that follows happens with this store still open.
        prefs->Secure().SetInt("COINS", 100);
        std::string tampered = TamperWith("COINS");
        LogCapture log;
        change(prefs->Secure());
        EXPECT_TRUE(log.Contains("\"COINS\""));
        EXPECT_EQ(QueryText(Db(), "SELECT blob FROM quarantine WHERE key = 'COINS'"), tampered);
        // In the "delete all" round LEVEL and NAME are still stored and intact. They are deleted
        // along with COINS, and the count staying at 1 shows that being deleted is no reason for
        // quarantine.
        EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM quarantine"), 1);  // untouched keys are not quarantined
    }
}

// One edit made with plain SQL, and the keys it should and should not affect.
struct SwapCase {
    const char* name;
    const char* sql;
    std::vector<const char*> absent;  // keys that must read as absent afterwards
    // Keys that must still give their original value, so one bad row does not take its neighbours
    // with it.
    std::vector<const char*> intact;
};

TEST_F(SecureStoreTest, ValuesMovedBetweenKeysOrRelabelledReadAsAbsent) {
    // Apart from the cut blob, these edits leave the sealed bytes whole and change only the key or
    // type beside them, so they are caught only if key and type are checked together with the
    // value. The swap goes through TMP because renaming COINS straight to LEVEL would leave two
    // rows with one name.
    const std::vector<SwapCase> cases = {
        {"blob copied onto another key", "UPDATE secure SET blob = (SELECT blob FROM secure WHERE key = 'COINS') WHERE key = 'LEVEL'",
         {"LEVEL"}, {"COINS", "NAME"}},
        {"row copied under a new key", "INSERT INTO secure SELECT 'AWARDS', type, blob FROM secure WHERE key = 'COINS'",
         {"AWARDS"}, {"COINS", "LEVEL", "NAME"}},
        {"keys swapped",
         "UPDATE secure SET key = 'TMP' WHERE key = 'COINS'; UPDATE secure SET key = 'COINS' WHERE key = 'LEVEL';"
         "UPDATE secure SET key = 'LEVEL' WHERE key = 'TMP'",
         {"COINS", "LEVEL"}, {"NAME"}},
        {"int relabelled as float", "UPDATE secure SET type = 1 WHERE key = 'COINS'", {"COINS"}, {"LEVEL", "NAME"}},
        {"blob cut short", "UPDATE secure SET blob = x'0102' WHERE key = 'NAME'", {"NAME"}, {"COINS", "LEVEL"}},
    };
    // The whole database file as SetUp left it, read while no store is open.
    std::string pristine = ReadFile(Db());
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous round's edit and its quarantine rows in one go. The store of that
        // round was closed at the end of its loop pass.
        WriteFile(Db(), pristine);
        ExecSql(Db(), c.sql);
        LogCapture log;
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        for (const char* key : c.absent) {
            EXPECT_FALSE(prefs->Secure().HasKey(key)) << key;
            EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
            EXPECT_EQ(Quarantined(key), 1) << key;
        }
        const std::map<std::string, PrefValue> original = {{"COINS", 100}, {"LEVEL", 3}, {"NAME", std::string("PLAYER")}};
        for (const char* key : c.intact) {
            auto all = prefs->Secure().All();
            auto it = std::find_if(all.begin(), all.end(), [&](const PrefEntry& e) { return e.key == key; });
            // Must be an ASSERT: the next line reads through the iterator, which is not allowed at
            // the end.
            ASSERT_NE(it, all.end()) << key;
            EXPECT_EQ(it->value, original.at(key)) << key;
        }
    }
}

TEST(SecureKeyFile, IsCreatedOwnerOnlyWhateverTheUmask) {
    // Mask 0 removes no permission, so a file created with a wide mode would stay wide. Mask 0277
    // also takes the owner's write bit: 0600 & ~0277 is 0400, so a mode passed only at creation
    // would come out too narrow.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // Made before the mask changes, so that the folder itself keeps usable permissions.
        ScratchDir dir;
        mode_t old = umask(mask);
        auto prefs = OpenOrFail(dir.path());
        // The umask belongs to the whole process. It is restored before the ASSERT, which could
        // leave the test early and pass the mask on to later tests.
        umask(old);
        ASSERT_TRUE(prefs);
        struct stat st {};
        ASSERT_EQ(stat((dir / Preferences::kKeyFile).c_str(), &st), 0);
        // The & 0777 drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 32);
    }
}

// Both folders are opened by one process moments apart, so a key derived from the machine or the
// process alone would fail here.
TEST(SecureKeyFile, TwoInstallsHaveDifferentKeys) {
    ScratchDir a, b;
    EXPECT_TRUE(OpenOrFail(a.path()));
    EXPECT_TRUE(OpenOrFail(b.path()));
    EXPECT_NE(ReadFile(a / Preferences::kKeyFile), ReadFile(b / Preferences::kKeyFile));
}

// One way to spoil a key file, used by two tests: once with sealed values in the database and once
// without.
struct KeyCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool keptAside;  // when no secure value is stored yet: the old file is kept under another name
};

// Damage is done while the store is closed. A missing file leaves nothing to keep aside, and
// another install's key has the right length, so neither expects a kept copy; the two files of
// wrong length do.
const std::vector<KeyCase>& KeyDamage() {
    static const std::vector<KeyCase> cases = {
        {"missing", [](const fs::path& key) { fs::remove(key); }, false},
        {"cut short", [](const fs::path& key) { fs::resize_file(key, 5); }, true},
        {"empty", [](const fs::path& key) { fs::resize_file(key, 0); }, true},
        {"another install's key", [](const fs::path& key) {
             ScratchDir other;
             OpenOrFail(other.path());
             // copy_file without options fails when the target exists, so the old key has to go
             // first.
             fs::remove(key);
             fs::copy_file(other / Preferences::kKeyFile, key);
         },
         false},
    };
    return cases;
}

// With secure values stored, a new key would lose them all: the open is refused and nothing is touched,
// and putting the right key back opens everything as it was.
TEST(SecureKeyFile, BadKeyWithStoredValuesRefusesToOpenAndKeepsTheDatabase) {
    for (const KeyCase& c : KeyDamage()) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        {
            // The inner block closes the store before its key file is damaged.
            auto prefs = OpenOrFail(dir.path());
            ASSERT_TRUE(prefs);
            prefs->Secure().SetInt("COINS", 100);
            prefs->Plain().SetInt("GRAPHICS", 2);
        }
        const fs::path keyFile = dir / Preferences::kKeyFile;
        std::string key = ReadFile(keyFile);
        c.damage(keyFile);
        // "(none)" keeps a missing file apart from an empty one, so the later comparison also
        // notices if the refused open creates a key.
        std::string damagedKey = fs::exists(keyFile) ? ReadFile(keyFile) : "(none)";
        std::string db = ReadFile(dir / Preferences::kDatabaseFile);
        // Taken after the damage and before the open, so any file the refused open adds or removes
        // shows up as a difference.
        auto listing = testing::FolderListing(dir.path());

        LogCapture log;
        std::string error;
        EXPECT_EQ(Preferences::Open(dir.path(), error), nullptr);
        EXPECT_NE(error.find("prefs.key"), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(error));
        EXPECT_TRUE(testing::SameBytes(ReadFile(dir / Preferences::kDatabaseFile), db));
        EXPECT_EQ(testing::FolderListing(dir.path()), listing);
        EXPECT_EQ(fs::exists(keyFile) ? ReadFile(keyFile) : "(none)", damagedKey);

        // remove does not fail when the file is already gone, as in the "missing" case.
        fs::remove(keyFile);
        WriteFile(keyFile, key);
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Secure().GetInt("COINS"), 100);
    }
}

// Before any secure value is stored a bad key file costs nothing: a new key is made (a damaged one kept aside).
TEST(SecureKeyFile, BadKeyWithoutStoredValuesIsReplaced) {
    for (const KeyCase& c : KeyDamage()) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        {
            auto prefs = OpenOrFail(dir.path());
            ASSERT_TRUE(prefs);
            // Only a plain value is stored, so nothing depends on the key about to be spoiled.
            prefs->Plain().SetInt("GRAPHICS", 2);
        }
        const fs::path keyFile = dir / Preferences::kKeyFile;
        c.damage(keyFile);
        std::string damagedKey = fs::exists(keyFile) ? ReadFile(keyFile) : "";
        {
            auto prefs = OpenOrFail(dir.path());
            ASSERT_TRUE(prefs);
            EXPECT_EQ(prefs->Plain().GetInt("GRAPHICS"), 2);
            prefs->Secure().SetInt("COINS", 1);
        }
        EXPECT_EQ(fs::file_size(keyFile), 32u);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().starts_with("prefs.key.damaged-")) {
                ++aside;
                // The kept copy has to hold the damaged bytes unchanged; in the "empty" case that
                // is an empty file.
                EXPECT_EQ(ReadFile(e.path()), damagedKey);
            }
        }
        EXPECT_EQ(aside, c.keptAside ? 1 : 0);
        // Opening once more shows that the key in the file is the one that sealed the 1 above, and
        // not a key that lived in memory only.
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->Secure().GetInt("COINS"), 1);
    }
}

}  // namespace
}  // namespace tl

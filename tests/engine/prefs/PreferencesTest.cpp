// Round trips of both stores across a reopen, and durability when the process is killed mid-write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>

#include "PrefsTestSupport.h"
#include "engine/core/Log.h"

namespace tl {
namespace {

namespace fs = std::filesystem;
using testing::OpenOrFail;
using testing::ScratchDir;

// Selects the store a test works on. It is the parameter of StoreRoundTrip, so each test there
// runs once per store.
enum class Which { Plain, Secure };

PrefsStore& StoreOf(Preferences& p, Which which) { return which == Which::Plain ? p.Plain() : p.Secure(); }

// The setter follows the type the entry holds, so one list can mix ints, floats and strings.
void Put(PrefsStore& store, const PrefEntry& e) {
    switch (e.type()) {
        case PrefType::Int: store.SetInt(e.key, std::get<int>(e.value)); break;
        case PrefType::Float: store.SetFloat(e.key, std::get<float>(e.value)); break;
        case PrefType::String: store.SetString(e.key, std::get<std::string>(e.value)); break;
    }
}

// Floats compared bit for bit, so -0 and 0 differ.
void ExpectReadsBack(const PrefsStore& store, const PrefEntry& e) {
    SCOPED_TRACE("key " + e.key);
    // A missing key ends this helper only, and the caller's loop goes on with the next entry.
    ASSERT_TRUE(store.HasKey(e.key));
    switch (e.type()) {
        // The fallbacks 12345, 9.5 and "default" match no sample value, so a getter that falls
        // back shows up as a mismatch.
        case PrefType::Int: EXPECT_EQ(store.GetInt(e.key, 12345), std::get<int>(e.value)); break;
        case PrefType::Float:
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(e.key, 9.5f)), std::bit_cast<uint32_t>(std::get<float>(e.value)));
            break;
        case PrefType::String: EXPECT_EQ(store.GetString(e.key, "default"), std::get<std::string>(e.value)); break;
    }
}

// The values sit at the edges of each type: both int limits, a float near the largest, one that
// rounds to the smallest subnormal, an empty string, non-ASCII text and a key full of quotes and
// SQL punctuation. WITH_NUL passes its length of 3, since building it from the bare literal would
// stop at the NUL and leave "a". The list is static, so the returned reference stays valid.
const std::vector<PrefEntry>& SampleValues() {
    static const std::vector<PrefEntry> values = {
        {"COINS", 100},
        {"PLAYER_ID", -1},
        {"MIN", INT_MIN},
        {"MAX", INT_MAX},
        {"TOTAL_FISH_WEIGHT", 12.345f},
        {"NEG_ZERO", -0.0f},
        {"BIG", 3.4e38f},
        {"SUBNORMAL", 1e-45f},
        {"COUNTRY", std::string()},
        {"HOOKS", std::string("0;-1*4;3")},
        {"NAME", std::string("Łódź 钓鱼 Рыба")},
        {"WITH_NUL", std::string("a\0b", 3)},
        {"odd key ' \" ; * %", std::string("x")},
    };
    return values;
}

class StoreRoundTrip : public ::testing::TestWithParam<Which> {};

TEST_P(StoreRoundTrip, EveryTypeReadsBackAfterReopen) {
    ScratchDir dir;
    {
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        PrefsStore& store = StoreOf(*prefs, GetParam());
        // The loop below writes COINS again as the int 100. The later write must replace both
        // value and type, leaving one entry for the key.
        store.SetString("COINS", "changes type before the last write");
        for (const PrefEntry& e : SampleValues()) Put(store, e);
        store.Flush();
        // Reading back before the close separates a value lost on writing from one lost on
        // reopening.
        for (const PrefEntry& e : SampleValues()) ExpectReadsBack(store, e);
    }
    // The first Preferences was destroyed with the block above. The folder admits one owner at a
    // time, so this open would fail while the first was alive.
    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    PrefsStore& store = StoreOf(*prefs, GetParam());
    for (const PrefEntry& e : SampleValues()) ExpectReadsBack(store, e);
    // Equal counts show that the string first stored under COINS left no extra entry.
    EXPECT_EQ(store.All().size(), SampleValues().size());
    EXPECT_TRUE((GetParam() == Which::Plain ? prefs->Secure() : prefs->Plain()).All().empty());
}

TEST_P(StoreRoundTrip, MissingKeysAndOtherTypesReadAsTheDefault) {
    auto prefs = Preferences::OpenInMemory();
    PrefsStore& store = StoreOf(*prefs, GetParam());
    store.SetString("NAME", "PLAYER");
    store.SetInt("LEVEL", 3);

    EXPECT_EQ(store.GetInt("ABSENT", 7), 7);
    EXPECT_EQ(store.GetString("ABSENT", "0;-1"), "0;-1");
    EXPECT_FALSE(store.HasKey("level"));  // keys are case-sensitive

    LogCapture log;
    // NAME holds a string and LEVEL an int. Nothing is converted: LEVEL read as a float gives the
    // fallback 2.5, not 3.0.
    EXPECT_EQ(store.GetInt("NAME", 7), 7);
    EXPECT_EQ(store.GetFloat("LEVEL", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("LEVEL", "d"), "d");
    // NAME was misread once and LEVEL twice, as float and as string, and each misread has to be
    // logged with the quoted key.
    EXPECT_EQ(log.Count("\"NAME\""), 1);
    EXPECT_EQ(log.Count("\"LEVEL\""), 2);
    EXPECT_EQ(store.GetInt("LEVEL"), 3);  // the value itself is untouched
}

TEST_P(StoreRoundTrip, DeletesLastAcrossReopenAndStayInTheirStore) {
    ScratchDir dir;
    {
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        PrefsStore& store = StoreOf(*prefs, GetParam());
        PrefsStore& other = StoreOf(*prefs, GetParam() == Which::Plain ? Which::Secure : Which::Plain);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.SetInt("C", 3);
        // Both stores now hold a key "A" with different values, so a delete that reached the wrong
        // store would be noticed here and after the reopen.
        other.SetInt("A", 10);
        store.DeleteKey("A");
        // Deleting a key that does not exist must do no harm.
        store.DeleteKey("NEVER_THERE");
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_TRUE(other.HasKey("A"));
    }
    {
        auto prefs = OpenOrFail(dir.path());
        ASSERT_TRUE(prefs);
        PrefsStore& store = StoreOf(*prefs, GetParam());
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(store.GetInt("B"), 2);
        // No Flush follows, so closing the store has to be enough for the next open to see it
        // empty.
        store.DeleteAll();
        EXPECT_TRUE(store.All().empty());
    }
    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(StoreOf(*prefs, GetParam()).All().empty());
    // The other store still has its 10 after both DeleteKey and DeleteAll ran on this one.
    EXPECT_EQ(StoreOf(*prefs, GetParam() == Which::Plain ? Which::Secure : Which::Plain).GetInt("A"), 10);
}

// The lambda supplies the last part of the test name, so a failure reads as Plain or Secure
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Stores, StoreRoundTrip, ::testing::Values(Which::Plain, Which::Secure),
                         [](const auto& p) { return p.param == Which::Plain ? "Plain" : "Secure"; });

TEST(PreferencesDump, ListsBothStoresWithDecryptedValues) {
    auto prefs = Preferences::OpenInMemory();
    prefs->Plain().SetInt("GRAPHICS", 2);
    prefs->Plain().SetFloat("MusicValue", 0.1f);
    prefs->Secure().SetInt("COINS", 100);
    prefs->Secure().SetString("NAME", "PLAYER");
    prefs->Secure().SetString("NET_FISHES", "3;1.25*\"q\"");
    // The float 0.1f must print as 0.1, without the digits that widening it to double would show,
    // and quotes inside strings must be escaped.
    EXPECT_EQ(prefs->DumpJson(),
              R"({"plain":{"GRAPHICS":2,"MusicValue":0.1},"secure":{"COINS":100,"NAME":"PLAYER","NET_FISHES":"3;1.25*\"q\""}})");
}

TEST(PreferencesDump, EmptyStoresAreEmptyObjects) {
    EXPECT_EQ(Preferences::OpenInMemory()->DumpJson(), R"({"plain":{},"secure":{}})");
}

// Writes go to the log file first; Flush carries them into the database file itself.
TEST(PreferencesFlush, CarriesCommittedWritesIntoTheDatabaseFile) {
    ScratchDir dir, copies;
    // The returned object dies at the end of this statement, so the folder is set up and closed
    // once before the real open. The copied file has to contain the table already, or the count
    // query would fail instead of giving 0.
    OpenOrFail(dir.path());
    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    int copy = 0;
    // Copies the main file without its log, so the query sees only what has reached that file. The
    // counter gives each copy a new name because copy_file refuses to overwrite.
    auto inDatabaseFile = [&](const char* key) {
        fs::path alone = copies.path() / ("copy" + std::to_string(++copy) + ".sqlite3");
        fs::copy_file(dir / Preferences::kDatabaseFile, alone);
        return testing::QueryInt(alone, std::string("SELECT count(*) FROM plain WHERE key = '") + key + "'");
    };
    prefs->Plain().SetInt("GRAPHICS", 3);
    EXPECT_EQ(inDatabaseFile("GRAPHICS"), 0);
    prefs->Plain().Flush();
    EXPECT_EQ(inDatabaseFile("GRAPHICS"), 1);
}

// The child writes as fast as it can and reports each returned write through a pipe; it is killed
// mid-stream. Every reported write must be there afterwards, in a database that opens cleanly.
class PreferencesCrash : public ::testing::TestWithParam<PrefsDurability> {};

TEST_P(PreferencesCrash, AcknowledgedWritesSurviveSigkill) {
    ScratchDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The fork comes before any store is opened, so the database connection belongs to the child
    // alone.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        auto prefs = Preferences::Open(dir.path(), error, GetParam());
        // _exit skips destructors, so the child does not delete the scratch folder the parent
        // still needs.
        if (!prefs) _exit(2);
        for (int32_t i = 0;; ++i) {
            prefs->Plain().SetString("P" + std::to_string(i), "value " + std::to_string(i));
            prefs->Secure().SetInt("COINS", i);
            // This is a count, not an index: after i = 0 the child reports 1. It is sent only once
            // both setters have returned.
            int32_t acknowledged = i + 1;
            if (write(pipeFds[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) _exit(3);
        }
    }
    // With the parent's copy of the write end closed, reads reach end of file once the child is
    // dead. Left open, the draining loop below would block forever.
    close(pipeFds[1]);

    constexpr int32_t kKillAfter = 1500;
    int32_t acknowledged = 0, n = 0;
    while (acknowledged < kKillAfter && read(pipeFds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the pipe is drained, so no report can arrive later and the loop
    // below ends on the last one sent.
    waitpid(child, &status, 0);
    while (read(pipeFds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    close(pipeFds[0]);
    // A normal exit means the child gave up by itself, with 2 for a failed open or 3 for a failed
    // report.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early, status " << status;
    ASSERT_GE(acknowledged, kKillAfter);

    LogCapture log;
    auto prefs = OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_EQ(testing::QueryText(dir / Preferences::kDatabaseFile, "PRAGMA integrity_check"), "ok");
    for (int32_t i = 0; i < acknowledged; ++i) {
        ASSERT_EQ(prefs->Plain().GetString("P" + std::to_string(i)), "value " + std::to_string(i)) << "write " << i;
    }
    // The write in flight at the kill is either fully there or absent.
    size_t stored = prefs->Plain().All().size();
    // With 1500 acknowledged, P0 to P1499 must exist. P1500 may exist too if the kill came after
    // its SetString but before its report was sent, which makes 1501.
    EXPECT_TRUE(stored == static_cast<size_t>(acknowledged) || stored == static_cast<size_t>(acknowledged) + 1);
    int coins = prefs->Secure().GetInt("COINS", -1);
    // COINS holds the last index written, so 1500 acknowledged writes leave 1499, or 1500 if the
    // next SetInt also finished.
    EXPECT_TRUE(coins == acknowledged - 1 || coins == acknowledged) << coins;
}

// Data already handed to the kernel outlives a killed process, so both durability settings must
// pass the same checks.
INSTANTIATE_TEST_SUITE_P(Durability, PreferencesCrash,
                         ::testing::Values(PrefsDurability::ProcessCrash, PrefsDurability::PowerLoss),
                         [](const auto& p) { return p.param == PrefsDurability::PowerLoss ? "PowerLoss" : "ProcessCrash"; });

}  // namespace
}  // namespace tl

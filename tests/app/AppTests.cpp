/*
 * Checks the command line at two levels: ParseOptions is called directly, and the built game is
 * run as a separate process and judged by its exit code and output. The path of the binary comes
 * from the environment variable TIGHTLINES_BIN, which must be set for the App tests. Those that
 * need save data work in a temporary folder of their own and remove it at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Options.h"

namespace {

// The code is -1 when the shell could not be started or did not exit normally; out then holds
// whatever was read before that.
struct GameRun {
    int code;
    std::string out;
};

// Runs the game binary with a shell command line suffix; stdout and stderr together.
GameRun RunGame(const std::string& arguments) {
    // The quotes keep a binary path with spaces in one piece. The arguments are split by the
    // shell, so callers must quote them where needed.
    std::string cmd = std::string("\"") + std::getenv("TIGHTLINES_BIN") + "\" " + arguments + " 2>&1";
    GameRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Called only after reading to the end of the output, so the game cannot block on a full pipe
    // while we wait for it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Clears leftovers but does not create the folder. The process id keeps test runs going on at the
// same time apart.
std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("tl-app-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

TEST(Options, Table) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "10", "--seed", "7", "--scene", "Boot"}, true},
        {{"--data-dir", "/tmp/x", "--dump-save"}, true},
        {{"--frames"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", "12x"}, false},
        {{"--language", "7"}, false},
        {{"--publisher-language", "de"}, false},
        {{"--publisher", "none"}, true},
        {{"--wat"}, false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseOptions(c.args, error).has_value(), c.ok) << c.args[0] << ": " << error;
        // A refusal without a message would leave the player with nothing to act on, so the error
        // text is required as well.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    auto o = ParseOptions({"--headless", "--frames", "10", "--seed", "7"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seed, 7u);
}

TEST(App, UnknownOptionGivesUsageAndCodeTwo) {
    GameRun r = RunGame("--no-such-thing");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("usage: tightlines"), std::string::npos);
}

TEST(App, HeadlessRunThenDumpSave) {
    std::string dir = TempDir("dump");
    GameRun run = RunGame("--data-dir " + dir + " --headless --frames 5 --seed 1");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("start gamemanager"), std::string::npos);
    // Reads the folder the first run has just written, so the order of the two runs matters.
    GameRun dump = RunGame("--data-dir " + dir + " --dump-save");
    ASSERT_EQ(dump.code, 0) << dump.out;
    EXPECT_NE(dump.out.find("\"plain\""), std::string::npos);
    EXPECT_NE(dump.out.find("\"secure\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(App, SecondGameOnOneDataFolderIsRefused) {
    std::string dir = TempDir("lock");
    // RunGame would block until the game ended. Forking and replacing the child with the game also
    // makes this pid the game's own, so the signal below reaches it and not a shell.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string bin = std::getenv("TIGHTLINES_BIN");
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(bin.c_str(), bin.c_str(), "--data-dir", dir.c_str(), "--headless", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the parent's exit handlers, which the child has
        // inherited.
        _exit(127);
    }
    // Wait for the first game to hold its lock.
    GameRun second{0, {}};
    // A dump that succeeds means the first game does not hold the lock yet. The pauses alone allow
    // 200 * 50 ms = 10 s for that.
    for (int i = 0; i < 200; ++i) {
        usleep(50 * 1000);
        second = RunGame("--data-dir " + dir + " --dump-save");
        if (second.code != 0) break;
    }
    kill(child, SIGTERM);
    // Reaps the child, and makes sure it has ended before its folder is removed.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_NE(second.out.find("cannot open the save data"), std::string::npos) << second.out;
    std::filesystem::remove_all(dir);
}

}  // namespace

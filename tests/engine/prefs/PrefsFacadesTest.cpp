// PlayerPrefs and SecurePrefs reach the stores of the current engine.

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"

namespace tl {
namespace {

TEST(PrefsFacades, EachEngineStartsWithFreshStores) {
    {
        Engine engine;
        // The facades take no engine argument. They find the current one themselves, so an Engine
        // has to exist before the first call.
        PlayerPrefs::SetInt("GRAPHICS", 3);
        SecurePrefs::SetInt("COINS", 40);
        EXPECT_EQ(PlayerPrefs::GetInt("GRAPHICS", 2), 3);
        EXPECT_EQ(SecurePrefs::GetInt("COINS"), 40);
        EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));  // two separate stores
    }
    // The first engine ended with its block, so reading defaults here shows that nothing was
    // carried over.
    Engine engine;
    EXPECT_FALSE(PlayerPrefs::HasKey("GRAPHICS"));
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), -1);
}

TEST(PrefsFacades, InstalledStoresReceiveEveryCall) {
    testing::ScratchDir dir;
    {
        Engine engine;
        // Installed before any facade call, so that the writes land in the folder that is reopened
        // below.
        Preferences::Install(engine, testing::OpenOrFail(dir.path()));
        PlayerPrefs::SetFloat("MusicValue", 0.25f);
        PlayerPrefs::SetString("LANGUAGE", "Polish");
        PlayerPrefs::SetInt("GONE", 1);
        PlayerPrefs::DeleteKey("GONE");
        PlayerPrefs::Save();
        SecurePrefs::SetString("NAME", "PLAYER");
        SecurePrefs::SetFloat("TOTAL_FISH_WEIGHT", 1.5f);
        SecurePrefs::SetInt("COINS", 10);
        SecurePrefs::Save();
        EXPECT_EQ(SecurePrefs::GetString("NAME"), "PLAYER");
        EXPECT_EQ(SecurePrefs::GetFloat("TOTAL_FISH_WEIGHT"), 1.5f);
        // Compares addresses: repeated lookups must return the same store object.
        EXPECT_EQ(&Preferences::Of(engine).Plain(), &Preferences::Of(engine).Plain());
    }
    auto prefs = testing::OpenOrFail(dir.path());
    ASSERT_TRUE(prefs);
    // Entries come out in key order, not write order: LANGUAGE was set after MusicValue but is
    // listed first. GONE is absent because it was deleted.
    EXPECT_EQ(prefs->DumpJson(),
              R"({"plain":{"LANGUAGE":"Polish","MusicValue":0.25},"secure":{"COINS":10,"NAME":"PLAYER","TOTAL_FISH_WEIGHT":1.5}})");

    Engine engine;
    Preferences::Install(engine, std::move(prefs));
    SecurePrefs::DeleteAll();
    PlayerPrefs::DeleteAll();
    // The dump goes through the engine because prefs was moved from and is null now.
    EXPECT_EQ(Preferences::Of(engine).DumpJson(), R"({"plain":{},"secure":{}})");
}

}  // namespace
}  // namespace tl

/*
 * Runs a real game manager inside a small test engine and reads its effects back from the engine's
 * settings, the log and the audio listener. Tests build a TestWorld first, because the manager
 * object is created inside that world, and then step frames, since the start work and the sound
 * check show only after a step. Player data is changed directly on the manager between steps.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SecurePrefs.h"
#include "tests/support/TestWorld.h"

using tl::testing::TestWorld;

namespace {

TEST(GameManager, CreationStartAndSurvivingSceneLoads) {
    TestWorld world;
    tl::LogCapture log;
    tl::SceneManager::Register("A", 0, [] {
        CreateGameManagerObject();
        tl::GameObject::Create("OnlyInA");
    });
    tl::SceneManager::Register("B", 1, [] { CreateGameManagerObject(); });
    world.LoadScene("A");
    EXPECT_TRUE(log.Contains("Avake gamemanager A"));
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    world.Step();
    EXPECT_TRUE(log.Contains("start gamemanager"));
    auto& s = world.engine().settings;
    EXPECT_EQ(s.vSyncCount, 0);
    EXPECT_EQ(s.targetFrameRate, 30);
    EXPECT_EQ(s.sleepTimeout, tl::SleepTimeout::NeverSleep);
    first->PlayerData_.AddSubCoins(25);
    // Scene B builds a second manager as it loads, so after these steps a single manager must
    // remain, and it must be the first one with its 25 coins.
    tl::SceneManager::LoadScene("B");
    world.Step(2);
    EXPECT_EQ(tl::GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->PlayerData_.Coins, 25);
    EXPECT_FALSE(first->game_fish.empty()) << "the catalogue came with the manager";
}

TEST(GameManager, SoundSwitchDrivesTheAudioPauseEachFrame) {
    TestWorld world;
    // Stored before the manager is created, so the 0 is already there when the manager reads its
    // player data.
    tl::SecurePrefs::SetInt("SOUND", 0);
    GameManager* gm = CreateGameManagerObject();
    world.Step();
    EXPECT_TRUE(tl::AudioListener::pause());
    world.Step(3);
    EXPECT_TRUE(tl::AudioListener::pause());
    gm->PlayerData_.sound_switch = 1;
    world.Step();
    EXPECT_FALSE(tl::AudioListener::pause()) << "resumes within one frame";
    gm->PlayerData_.sound_switch = 7;
    // Pausing by hand gives the check its force: code that took 7 as "on" would clear this pause
    // within the step.
    tl::AudioListener::SetPause(true);
    world.Step();
    EXPECT_TRUE(tl::AudioListener::pause()) << "other values leave the pause alone";
}

TEST(GameManager, ConvertWeightAndVibrate) {
    TestWorld world;
    GameManager* gm = CreateGameManagerObject();
    world.Step();
    struct Case { int unit; float kg; const char* text; };
    const Case cases[] = {
        {0, 1.0f, "1.00 <i>kg</i>"},
        {1, 1.0f, "2.20 <i>lb</i>"},
        {2, 1.0f, "1.00 <i>kg</i>"},
        {0, 12.345f, "12.35 <i>kg</i>"},
        {1, 0.5f, "1.10 <i>lb</i>"},
        {0, 0.0f, "0.00 <i>kg</i>"},
    };
    for (const auto& c : cases) {
        // Unit 1 gives pounds, while 2 must read as kilograms just as 0 does.
        gm->PlayerData_.weight_unit = c.unit;
        EXPECT_EQ(gm->ConvertWeight(c.kg), c.text);
    }
    world.engine().settings.decimalSeparator = ',';
    gm->PlayerData_.weight_unit = 0;
    EXPECT_EQ(gm->ConvertWeight(1.5f), "1,50 <i>kg</i>") << "the player's number format";
    gm->PlayerData_.vibration_swith = 0;
    gm->Vibrate();
    EXPECT_EQ(world.engine().settings.vibrationCount, 0);
    // The switch need not be exactly 1: a 2 also lets the vibration through, so the count goes
    // from 0 to 1.
    gm->PlayerData_.vibration_swith = 2;
    gm->Vibrate();
    EXPECT_EQ(world.engine().settings.vibrationCount, 1);
}

}  // namespace

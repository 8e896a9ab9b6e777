/*
 * Tests the music player against a silent audio output, moving time forward by hand. Music plays
 * on one lasting source, while each interface sound or voice gets a temporary object that the
 * tests find by its tag. Volumes are also kept in the player preferences.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TestWorld.h"
#include "ui/BKMusic.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

class MusicTest : public ::testing::Test {
protected:
    // Audio must be installed on the engine before the player is created, since the player works
    // with audio sources.
    MusicTest() : world(1, 0.1f) {
        Audio::Install(world.engine(), AudioOutput::Silent);
        music = CreateMusicPlayer();
    }
    TestWorld world;
    BKMusic* music = nullptr;
};

TEST_F(MusicTest, FreshInstallPlaysAtFullVolume) {
    EXPECT_EQ(BKMusic::Instance(), music);
    EXPECT_FLOAT_EQ(music->MusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(music->SoundValue(), 1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("GameMusicValue")) << "written back at creation";
    music->PlayMusic("Sounds/MenuBGM");
    world.Step();
    ASSERT_TRUE(music->bkSource->clip);
    EXPECT_TRUE(music->bkSource->isPlaying());
    EXPECT_FLOAT_EQ(music->bkSource->volume, 1.0f);
}

TEST_F(MusicTest, MusicSliderIsImmediateSoundSliderOnlyForLaterSounds) {
    music->PlayMusic("Sounds/MenuBGM");
    music->PlaySound("Sounds/Button");
    auto before = GameObject::FindGameObjectsWithTag(BKMusic::kTempTag);
    ASSERT_EQ(before.size(), 1u);
    music->ChangeMusicValue(0.25f);
    music->ChangeSoundValue(0.5f);
    EXPECT_FLOAT_EQ(music->bkSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue"), 0.25f);
    // The sound started before the change keeps volume 1. Only the second one, made afterwards,
    // takes 0.5.
    EXPECT_FLOAT_EQ(before[0]->GetComponent<AudioSource>()->volume, 1.0f);
    music->PlaySound("Sounds/Button");
    auto after = GameObject::FindGameObjectsWithTag(BKMusic::kTempTag);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1]->name, "SoundTempObj");
    EXPECT_FLOAT_EQ(after[1]->GetComponent<AudioSource>()->volume, 0.5f);
}

TEST_F(MusicTest, InterfaceSoundsAreCutAfterOneSecond) {
    music->PlaySound("Sounds/MenuBGM");  // a long clip
    // The Ref turns false once its object is destroyed, so it can still be tested after the cut,
    // when a raw pointer would dangle. The checks fall at 0.9 s and 1.1 s, either side of the
    // limit.
    Ref<GameObject> temp(GameObject::FindWithTag(BKMusic::kTempTag));
    ASSERT_TRUE(temp);
    EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
    world.StepSeconds(0.9f);
    EXPECT_TRUE(temp);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(temp);
}

TEST_F(MusicTest, VoiceChainRunsUntilClearedAndStaysStopped) {
    auto clip = Resources::Load<AudioClip>("Sounds/Button");
    ASSERT_TRUE(clip);
    music->PlayVoice({clip});
    // Three clip lengths plus 0.3 s is well past the end of a list of one clip, so a temporary
    // object still present shows that the chain repeats.
    world.StepSeconds(clip->length() * 3 + 0.3f);
    EXPECT_GE(GameObject::FindGameObjectsWithTag(BKMusic::kTempTag).size(), 1u);
    music->ClaerVoice();
    world.Step();
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(BKMusic::kTempTag).empty());
    music->PlayVoice({clip});
    world.Step(2);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(BKMusic::kTempTag).empty()) << "voices stay stopped";
}

}  // namespace

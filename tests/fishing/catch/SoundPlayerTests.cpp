// The fishing sounds against the silent audio device: the reel's pitch from the crank and the line
// tension, the strike sound once per hooked fish, the rod swish's delay per cast, and the splash.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/LineTensonBar.h"
#include "fishing/Real.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SteeringWheel.h"
#include "tests/support/TestWorld.h"
#include "ui/BKMusic.h"

using namespace tl;

namespace {

std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.2f), 1, 44100);
}

// The angler with the sound player, the crank and the reel; the controllers' own per-frame work is
// off so that each test sets the state the sounds follow.
struct SoundPlayerTest : ::testing::Test {
    tl::testing::TestWorld world{7u, 0.02f};  // one physics step a frame
    GameObject* angler = nullptr;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    SoundPlayer* sounds = nullptr;
    SteeringWheel* wheel = nullptr;
    Real* reel = nullptr;
    LineTensonBar* bar = nullptr;
    AudioSource* holderSource = nullptr;

    AudioSource* Source(const char* name, float seconds) {
        GameObject* go = GameObject::Create(name, angler->transform());
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = Tone(name, seconds);
        return s;
    }

    void SetUp() override {
        Audio::Install(world.engine(), AudioOutput::Silent);  // no device: same source states, no sound
        CreateGameManagerObject();
        CreateMusicPlayer()->SetSoundValue(0.6f);
        world.Step();
        angler = GameObject::Create("Angler");
        GameObject* holder = GameObject::Create("LurePointContainer", angler->transform());
        holderSource = holder->AddComponent<AudioSource>();
        holderSource->playOnAwake = false;
        fishing = angler->AddComponent<FishingScript>();
        fishing->SetEnabled(false);
        fishing->lurePointContainer = holder;
        fish = angler->AddComponent<FishManager>();
        fish->SetEnabled(false);
        GameObject* barObject = GameObject::Create("LineTensonBar");
        bar = barObject->AddComponent<LineTensonBar>();
        bar->SetEnabled(false);
        fishing->lineBar = bar;
        GameObject* crank = GameObject::Create("ReelCrank");
        wheel = crank->AddComponent<SteeringWheel>();
        wheel->SetEnabled(false);
        GameObject* reelObject = GameObject::Create("Reel", angler->transform());
        reel = reelObject->AddComponent<Real>();
        reel->steeringWheel = wheel;
        wheel->reel = reel;
        sounds = angler->AddComponent<SoundPlayer>();
        sounds->walkingSource = Source("Walking", 1.0f);
        sounds->reelSource = Source("Reel", 1.0f);
        sounds->reelSource2 = Source("Strike", 0.3f);
        sounds->rodSource = Source("RodSwish", 0.3f);
        sounds->splashSource = Source("Splash", 0.3f);
        sounds->Clips = {Tone("TackleSplash", 0.5f), Tone("FallingSplash", 0.5f)};
        world.Step();
    }

    // Crank held and turned so that it reports `velocity` (the reel animation runs at 20 x that).
    void Crank(float velocity) {
        wheel->isHold = true;
        wheel->velocity = velocity;
    }
};

TEST_F(SoundPlayerTest, ReelPitchFollowsTheCrankOrTheLineTension) {
    struct Case {
        const char* what;
        float crank;
        bool fishOn;
        float tension;
        float volume, pitch;
    };
    GameObject* fishModel = GameObject::Create("FishModel");
    // 3 degrees a frame is a crank velocity of about 0.02: the reel animation at 0.4.
    for (const Case& c : {Case{"slow crank, nothing on", 0.02f, false, 0.0f, 0.4f, 1.02f},
                          Case{"fast crank, nothing on", 0.1f, false, 0.0f, 1.0f, 1.1f},
                          Case{"very slow crank, volume floor", 0.005f, false, 0.0f, 0.2f, 1.005f},
                          Case{"fish on, tension 10", 0.02f, true, 10.0f, 0.4f, 0.5f},
                          Case{"fish on, tension 4", 0.05f, true, 4.0f, 1.0f, 0.8f}}) {
        SCOPED_TRACE(c.what);
        fish->currentCastFish = c.fishOn ? fishModel : nullptr;
        bar->value = c.tension;
        Crank(c.crank);
        world.Step(2);
        EXPECT_NEAR(reel->animationSpeed(), c.crank * 20.0f, 1e-5f);
        EXPECT_TRUE(sounds->reelSource->isPlaying());
        EXPECT_TRUE(sounds->reelSource->loop);
        EXPECT_NEAR(sounds->reelSource->pitch, c.pitch, 1e-5f);
        EXPECT_NEAR(sounds->reelSource->volume, c.volume, 1e-5f);
    }

    // Let go of the crank: silence; line running off in flight: pitch 2 at the sound volume.
    wheel->isHold = false;
    world.Step();
    EXPECT_FALSE(sounds->reelSource->isPlaying());
    fishing->isTrowFly = true;
    world.Step();
    EXPECT_TRUE(sounds->reelSource->isPlaying());
    EXPECT_FLOAT_EQ(sounds->reelSource->pitch, 2.0f);
    EXPECT_FLOAT_EQ(sounds->reelSource->volume, 0.6f);
}

TEST_F(SoundPlayerTest, StrikeSoundPlaysOncePerHookedFishAndSwishesHalfASecondLater) {
    int strikes = 0;
    bool wasPlaying = false;
    auto countStrikes = [&] {
        const bool now = sounds->reelSource2->isPlaying();
        if (now && !wasPlaying) ++strikes;
        wasPlaying = now;
    };
    FishManager::isCatch() = true;
    world.Step();
    countStrikes();
    EXPECT_EQ(strikes, 1);
    EXPECT_FLOAT_EQ(sounds->reelSource2->pitch, 1.8f);
    EXPECT_FLOAT_EQ(sounds->reelSource2->volume, 0.6f);
    // The swish follows 0.5 s after the strike: 25 steps of 0.02 s.
    world.Step(23);
    EXPECT_FALSE(sounds->rodSource->isPlaying());
    world.Step(3);
    EXPECT_TRUE(sounds->rodSource->isPlaying());
    // The same fish for 3 s more: the short strike sound ended long ago and is not played again.
    for (int i = 0; i < 150; ++i) {
        world.Step();
        countStrikes();
    }
    EXPECT_EQ(strikes, 1);
    // Fish gone, next fish: one more.
    FishManager::isCatch() = false;
    world.Step();
    countStrikes();
    FishManager::isCatch() = true;
    world.Step();
    countStrikes();
    EXPECT_EQ(strikes, 2);
}

TEST_F(SoundPlayerTest, RodSwishStartsLaterOnALongCastThanOnASideCast) {
    struct Case {
        FishingMode mode;
        int stepsToSwish;  // 0.02 s each
        float pitch;
    };
    for (const Case& c : {Case{FishingMode::Throwing, 40, 1.0f}, Case{FishingMode::ThrowingLeft, 25, 1.5f},
                          Case{FishingMode::ThrowingRight, 25, 1.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        fishing->Mode = c.mode;
        world.Step();  // the cast begins in this step
        int steps = 1;
        while (!sounds->rodSource->isPlaying() && steps < 100) {
            world.Step();
            ++steps;
        }
        // The step in which the scheduled call runs is the one after the delay has passed.
        EXPECT_NEAR(steps, c.stepsToSwish + 1, 1);
        EXPECT_FLOAT_EQ(sounds->rodSource->pitch, c.pitch);
        EXPECT_FLOAT_EQ(sounds->rodSource->volume, 0.6f);
        EXPECT_TRUE(sounds->Is_rod_sound);
        // The cast ends: the swish stops and the next cast swishes again.
        fishing->Mode = FishingMode::Fishing;
        world.Step();
        EXPECT_FALSE(sounds->rodSource->isPlaying());
        EXPECT_FALSE(sounds->Is_rod_sound);
    }
}

TEST_F(SoundPlayerTest, WalkingAndSplashes) {
    fishing->Mode = FishingMode::Walking;
    world.Step();
    EXPECT_TRUE(sounds->walkingSource->isPlaying());
    EXPECT_FLOAT_EQ(sounds->walkingSource->volume, 0.6f);
    fishing->Mode = FishingMode::Idle;
    world.Step();
    EXPECT_FALSE(sounds->walkingSource->isPlaying());

    sounds->PlaySplashLurePoint(1.7f, 1);
    EXPECT_TRUE(holderSource->isPlaying());
    EXPECT_EQ(holderSource->clip, sounds->Clips[1]);
    EXPECT_FLOAT_EQ(holderSource->pitch, 1.7f);
    EXPECT_FLOAT_EQ(holderSource->volume, 0.6f);
    holderSource->Stop();
    sounds->PlaySplashLurePoint(1.0f, 9);  // no such clip: nothing
    EXPECT_FALSE(holderSource->isPlaying());
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

constexpr float kFrame = 0.1f;  // every test steps 0.1 s frames

// The OpenAL cases want a device that always opens: OpenAL Soft's null output (read on first use).
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "clip") {
    constexpr int kRate = 8000;
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 1000), 1, kRate);
}

AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return source;
}

// The same expectations on a silent engine and on an OpenAL device (the null driver in CI): the source
// states must not depend on whether sound is heard.
class AudioSourceStates : public ::testing::TestWithParam<AudioOutput> {
protected:
    AudioSourceStates() : world_(12345u, kFrame) {
        EXPECT_TRUE(kNullDriver);
        bool sound = Audio::Install(world_.engine(), GetParam());
        EXPECT_EQ(sound, GetParam() != AudioOutput::Silent) << "no OpenAL device; is ALSOFT_DRIVERS=null set?";
    }
    void Step(int frames = 1) { world_.Step(frames); }
    testing::TestWorld world_;
};

// Play() takes effect at the end of its frame; after that each frame of real time advances the clock.
TEST_P(AudioSourceStates, PlaysUntilTheClipEndsThenStopsOnTheSameFrame) {
    auto* source = MakeSource(Clip(1.0f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Step(9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->Play();  // a finished source starts over
    Step(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_P(AudioSourceStates, PitchScalesTheClockAndGameTimeScaleDoesNot) {
    struct Case {
        float pitch;
        int framesToEnd;  // advancing frames until a 1 s clip ends
    };
    for (Case c : {Case{2.0f, 5}, Case{0.5f, 20}, Case{1.0f, 10}}) {
        world_.engine().time.timeScale = 0.0f;  // the game is frozen; sound goes on in real time
        auto* source = MakeSource(Clip(1.0f));
        source->pitch = c.pitch;
        source->Play();
        Step(c.framesToEnd);
        EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
        Step();
        EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
    }
    auto* source = MakeSource(Clip(1.0f));
    source->Play();
    Step(3);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->pitch = 3.0f;  // reaches the device at the end of the frame
    Step(2);
    EXPECT_NEAR(source->time(), 0.2f + 0.1f + 0.3f, 1e-4f);
}

TEST_P(AudioSourceStates, LoopWrapsRoundUntilLoopIsCleared) {
    auto* source = MakeSource(Clip(1.0f));
    source->loop = true;
    source->Play();
    Step(1 + 25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->loop = false;  // finishes the pass it is in
    Step(4);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceStates, PauseHoldsThePositionAndStopRewinds) {
    auto* source = MakeSource(Clip(2.0f));
    source->Play();
    Step(1 + 4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step();  // like every change, the pause reaches the device at the end of the frame
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    Step(20);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step(1 + 3);
    EXPECT_NEAR(source->time(), 0.8f, 1e-4f);

    source->Pause();
    Step(2);
    source->Play();  // a paused source resumes rather than restarting
    Step(1 + 1);
    EXPECT_NEAR(source->time(), 1.0f, 1e-4f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Play();
    Step(1 + 19);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceStates, GlobalPauseHoldsEverySourceAndOneShotWhereTheyWere) {
    auto& settings = world_.engine().settings;
    auto* music = MakeSource(Clip(1.0f));
    auto* effects = MakeSource();
    music->Play();
    effects->PlayOneShot(Clip(0.45f));
    Step(1 + 3);
    settings.audioPause = true;
    Step();  // the pause is read at the end of the frame, after that frame's sound
    auto* late = MakeSource(Clip(1.0f));
    late->Play();  // started while paused: waits
    Step(30);
    EXPECT_TRUE(music->isPlaying());  // still playing, only unheard
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    EXPECT_NEAR(music->time(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(late->time(), 0.0f);

    settings.audioPause = false;
    Step(1 + 1);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(late->time(), 0.1f, 1e-4f);
    EXPECT_FALSE(effects->isPlaying());  // its 0.45 s ran out: 0.4 before the pause, 0.1 after
}

TEST_P(AudioSourceStates, MutedSourceRunsAndEndsLikeAnAudibleOne) {
    auto* heard = MakeSource(Clip(0.75f));
    auto* muted = MakeSource(Clip(0.75f));
    muted->mute = true;
    heard->Play();
    muted->Play();
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        EXPECT_EQ(muted->isPlaying(), heard->isPlaying()) << "frame " << frame;
        EXPECT_FLOAT_EQ(muted->time(), heard->time()) << "frame " << frame;
    }
    EXPECT_FALSE(muted->isPlaying());
}

TEST_P(AudioSourceStates, OneShotsOverlapAndStopWithTheSource) {
    auto* source = MakeSource(Clip(2.0f));
    source->PlayOneShot(Clip(0.45f), 0.5f);
    Step(1 + 2);
    source->PlayOneShot(Clip(0.45f));
    Step(3);
    EXPECT_TRUE(source->isPlaying());  // the first has ended, the second still plays
    Step(2);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->PlayOneShot(Clip(1.0f));
    source->PlayOneShot(Clip(1.0f));
    Step(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    source->Stop();  // ends the clip and every one-shot at once
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot was given no clip"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceStates, EnablingPlaysOnAwakeDisablingStopsAndDisabledSourcesRefuse) {
    GameObject* speaker = GameObject::Create("Speaker");
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = Clip(1.0f);
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("Play ignored, the source is disabled"));

    speaker->SetActive(true);  // playOnAwake
    EXPECT_TRUE(source->isPlaying());
    Step(1 + 2);
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    speaker->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);  // started afresh

    source->clip = Clip(1.0f, "other");  // a new clip stops the old one
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());
    source->SetTime(0.6f);  // set before Play: starts there
    source->Play();
    Step(1 + 2);
    EXPECT_NEAR(source->time(), 0.8f, 1e-4f);
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    Step();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->PlayOneShot(Clip(1.0f));
    Object::Destroy(speaker);  // a playing source may die any time
    Step();
    auto* next = MakeSource(Clip(0.5f));
    next->Play();
    Step(1 + 4);
    EXPECT_TRUE(next->isPlaying());
    Step();
    EXPECT_FALSE(next->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceStates, ::testing::Values(AudioOutput::Silent, AudioOutput::Default),
                         [](const auto& p) { return p.param == AudioOutput::Silent ? "Silent" : "OpenAL"; });

// One long script of everything at once, frame by frame: the trace must match with and without a device.
std::string Trace(AudioOutput output) {
    testing::TestWorld world(7u, 1.0f / 60.0f);
    Audio::Install(world.engine(), output);
    auto* a = MakeSource(Clip(0.8f));
    auto* b = MakeSource(Clip(0.3f));
    a->loop = true;
    std::ostringstream out;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 2) a->Play();
        if (frame % 17 == 5) b->PlayOneShot(Clip(0.25f));
        if (frame == 40) a->pitch = 1.7f;
        if (frame == 60) world.engine().settings.audioPause = true;
        if (frame == 75) world.engine().settings.audioPause = false;
        if (frame == 90) a->Pause();
        if (frame == 100) a->UnPause();
        if (frame == 120) b->Play();
        if (frame == 150) a->loop = false;
        if (frame == 200) a->Play();
        world.Step();
        out << a->isPlaying() << b->isPlaying() << ' ' << a->time() << ' ' << b->time() << '\n';
    }
    return out.str();
}

TEST(AudioSourceEquivalence, SilentAndOpenAlRunTheSameStates) {
    EXPECT_EQ(Trace(AudioOutput::Silent), Trace(AudioOutput::Default));
}

}  // namespace
}  // namespace tl

/*
 * Renders the audio device's output into memory and measures what would be heard. Sine clips go in
 * through ordinary audio sources, a world step carries the source state to the device, and Listen
 * returns the mixed samples. Pitch is judged by counting zero crossings and loudness by the root
 * mean square.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

constexpr int kRate = AudioDevice::kLoopbackFrequency;

// Peaks at 0.8 of full scale to leave headroom. Both sample formats are computed, and the flag
// picks which of them the clip gets.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, bool asFloat) {
    auto n = static_cast<size_t>(seconds * kRate);
    std::vector<float> f(n);
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
        f[i] = 0.8f * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate));
        s[i] = static_cast<int16_t>(f[i] * 32767.0f);
    }
    if (asFloat) return std::make_shared<AudioClip>("sine", std::move(f), 1, kRate);
    return std::make_shared<AudioClip>("sine", std::move(s), 1, kRate);
}

// Renders what the device would play next: `seconds` after a short settle (gain ramps).
std::vector<float> Listen(AudioDevice& device, float seconds) {
    // These 2048 samples are rendered and thrown away, so a gain change still ramping does not
    // colour the measurement.
    std::vector<float> settle(2048);
    device.RenderLoopback(settle);
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    EXPECT_TRUE(device.RenderLoopback(out));
    return out;
}

// A sine crosses zero twice per period: 440 Hz over half a second gives about 440 crossings, and
// 440 / 2 / 0.5 = 440. This holds for a single clean tone only, so two sources must not sound
// together.
double Frequency(const std::vector<float>& s) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(s.size()) / kRate);
}

// A sine with peak 0.8 gives about 0.57. An empty buffer would divide by zero.
double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

class AudioLoopback : public ::testing::Test {
protected:
    AudioLoopback() : world_(12345u, 1.0f / 30.0f) {
        EXPECT_TRUE(Audio::Install(world_.engine(), AudioOutput::Loopback));
        device_ = &Audio::Device(world_.engine());
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        // Looping keeps the tone going for the whole measurement: at pitch 2 the one-second clip
        // would be over after half a second.
        s->loop = true;
        return s;
    }
    testing::TestWorld world_;
    AudioDevice* device_ = nullptr;
};

TEST_F(AudioLoopback, PitchScalesTheFrequencyHeard) {
    struct Case {
        float pitch;
        double hz;
        bool floatSamples;
    };
    for (Case c : {Case{1.0f, 440.0, false}, Case{2.0f, 880.0, false}, Case{0.5f, 220.0, true}, Case{2.0f, 880.0, true}}) {
        auto* source = Source(Sine(440.0f, 1.0f, c.floatSamples));
        source->pitch = c.pitch;
        source->Play();
        world_.Step();
        EXPECT_NEAR(Frequency(Listen(*device_, 0.5f)), c.hz, c.hz * 0.02) << "pitch " << c.pitch;
        // The destroy and the step after it silence this source before the next case, whose
        // crossings would otherwise be mixed with it.
        Object::Destroy(source->gameObject());
        world_.Step();
    }
}

// What is heard follows the source states: mute, pause, the global pause and volume, stop, one-shots.
TEST_F(AudioLoopback, WhatIsHeardFollowsTheSourceState) {
    auto* source = Source(Sine(440.0f, 1.0f, false));
    source->Play();
    world_.Step();
    const double full = Rms(Listen(*device_, 0.1f));
    // Later results are divided by this level, so it must be clearly above silence.
    EXPECT_GT(full, 0.2);

    // Applies one change, lets a frame carry it to the device and returns the loudness relative to
    // the start. Changes stay in force, so the order of the calls below matters.
    auto heard = [&](auto change) {
        change();
        world_.Step();
        return Rms(Listen(*device_, 0.1f)) / full;
    };
    EXPECT_LT(heard([&] { source->mute = true; }), 0.01);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(heard([&] { source->mute = false; }), 1.0, 0.05);
    EXPECT_NEAR(heard([&] { source->volume = 0.5f; }), 0.5, 0.05);
    // The source is still at half volume from the line before, so the expected level is 0.5 * 0.5
    // = 0.25.
    EXPECT_NEAR(heard([&] { world_.engine().settings.audioVolume = 0.5f; }), 0.25, 0.03);
    EXPECT_NEAR(heard([&] {
        source->volume = 1.0f;
        world_.engine().settings.audioVolume = 1.0f;
    }), 1.0, 0.05);
    EXPECT_LT(heard([&] { source->Pause(); }), 0.01);
    EXPECT_NEAR(heard([&] { source->UnPause(); }), 1.0, 0.05);
    EXPECT_LT(heard([&] { world_.engine().settings.audioPause = true; }), 0.01);
    EXPECT_NEAR(heard([&] { world_.engine().settings.audioPause = false; }), 1.0, 0.05);
    EXPECT_LT(heard([&] { source->Stop(); }), 0.01);
    // The source was stopped just before, so only the one-shot is heard, at its own scale of 0.5.
    EXPECT_NEAR(heard([&] { source->PlayOneShot(Sine(440.0f, 1.0f, false), 0.5f); }), 0.5, 0.05);
}

}  // namespace
}  // namespace tl

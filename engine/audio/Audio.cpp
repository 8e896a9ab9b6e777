/*
 * Connects audio sources to the output device and loads clips by resource path. Install attaches
 * the system, sets the loader and opens the device, in that order, since ReopenDevice needs the
 * device pointer that Attach stores. From then on Run does the work of each frame: master volume,
 * source sync and periodic buffer cleanup.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioFile.h"
#include "engine/core/Engine.h"

namespace tl {

namespace {

constexpr int kBufferCollectFrames = 600;  // how often buffers of dropped clips are freed

std::shared_ptr<AudioClip> LoadClipResource(const std::string& assetsPath, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(assetsPath) / path;
    if (base.has_extension() && fs::is_regular_file(base)) return LoadAudioClip(base);
    for (const char* ext : {".ogg", ".wav"}) {
        fs::path file = base;
        // The extension is appended, not substituted, so "Theme.v2" looks for "Theme.v2.ogg" and
        // then "Theme.v2.wav". If neither exists the result is null.
        file += ext;
        if (fs::is_regular_file(file)) return LoadAudioClip(file);
    }
    return nullptr;
}

}  // namespace

void AudioSystem::Attach(Engine& engine) {
    // A second call would otherwise register the frame work twice and advance every source twice
    // per frame.
    if (engine_) return;
    engine_ = &engine;
    device_ = &engine.Global<AudioDevice>();
    engine.AddSystem(FramePhase::PostLateUpdate, [this] { Run(); });
}

void AudioSystem::Add(AudioSource* source) { sources_.emplace_back(source); }

void AudioSystem::Run() {
    const float gain = std::clamp(engine_->settings.audioVolume, 0.0f, 1.0f);
    if (gain != listenerGain_) {
        device_->SetListenerGain(gain);
        listenerGain_ = gain;
    }
    const float dt = engine_->time.unscaledDeltaTime;
    const bool paused = engine_->settings.audioPause;
    // Destroyed sources leave null references behind, which are dropped before the sync.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (size_t i = 0; i < sources_.size(); ++i)  // by index: a sync never adds sources, but stay safe
        if (AudioSource* s = sources_[i].get()) s->Sync(*device_, dt, paused);
    if (++frames_ % kBufferCollectFrames == 0) device_->CollectUnusedBuffers();
}

void AudioSystem::ReopenDevice(AudioOutput output) {
    // Opening deletes every voice of the old context, so the sources must let go of their ids
    // first.
    for (auto& s : sources_)
        if (AudioSource* source = s.get()) source->ForgetVoices();
    device_->Open(output);
    // A value outside the clamped 0 to 1 range makes the next Run send the volume to the new
    // context.
    listenerGain_ = -1.0f;
}

bool Audio::Install(Engine& engine, AudioOutput output) {
    auto& system = engine.Global<AudioSystem>();
    system.Attach(engine);
    Engine* owner = &engine;
    // The assets path is read at each load, so a later change of the setting applies to clips
    // loaded afterwards.
    engine.resources.SetLoader<AudioClip>(
        [owner](const std::string& path) { return LoadClipResource(owner->settings.assetsPath, path); });
    system.ReopenDevice(output);
    return system.device().active();
}

AudioDevice& Audio::Device(Engine& engine) { return engine.Global<AudioDevice>(); }

}  // namespace tl

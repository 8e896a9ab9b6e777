#pragma once
// Sound for one engine: the output device, the per-frame sync of every audio source, and the clip loader
// behind Resources::Load<AudioClip>("Sounds/Button") (<assetsPath>/Sounds/Button.ogg, else .wav).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace tl {

class Engine;

// Engine global: the live sources, synced to the device once a frame in FramePhase::PostLateUpdate.
class AudioSystem {
public:
    void Attach(Engine& engine);  // registers the frame work (once)
    void Add(AudioSource* source);
    void ReopenDevice(AudioOutput output);  // every playing source carries on from its clock on the new output
    AudioDevice& device() { return *device_; }

private:
    void Run();
    Engine* engine_ = nullptr;
    AudioDevice* device_ = nullptr;
    std::vector<Ref<AudioSource>> sources_;
    float listenerGain_ = -1.0f;
    int frames_ = 0;
};

struct Audio {
    // Opens `output` (a missing device leaves the game silent, with the same source states), registers
    // the audio system and installs the clip loader. Returns whether sound reaches a device.
    static bool Install(Engine& engine, AudioOutput output = AudioOutput::Default);
    static AudioDevice& Device(Engine& engine);
};

}  // namespace tl

#pragma once
// A sound emitter on a game object: one clip played with Play/Stop/Pause, plus any number of one-shots.
// Each voice keeps its own playback clock (unscaled time × pitch), which is the truth for isPlaying()
// and time() whether or not a sound device exists, so a game without sound behaves exactly the same.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace tl {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;        // 0..1, times the global volume
    float pitch = 1.0f;         // playback rate: 2 plays an octave higher and twice as fast; below 0 counts as 0
    bool loop = false;
    bool mute = false;          // keeps playing (the clock runs), silently
    bool playOnAwake = true;    // play `clip` whenever the component becomes enabled
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D; kept for scenes, every source is heard as 2D sound

    ~AudioSource() override;

    void Play();     // from the start; a paused source resumes where it was
    void Stop();     // also stops the one-shots
    void Pause();    // holds the position, one-shots included
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);  // alongside the clip

    // Playing (the clip or a one-shot) and not paused by Pause(); the global pause leaves this true.
    bool isPlaying() const;
    float time() const { return main_.time; }  // seconds into the clip
    void SetTime(float seconds);               // jumps within the clip (clamped to its length)

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;          // clip seconds
        bool playing = false;       // started and not stopped (paused included)
        bool paused = false;        // by Pause()
        bool seek = false;          // the device must (re)start at `time`
        bool ranSinceSync = false;  // was heard between the last sync and the next one
        float ranPitch = 1.0f;
        bool finished = false;      // reached its end by itself (the device finishes on its own)
        VoiceId id = 0;
        enum class Device { Idle, Playing, Paused } device = Device::Idle;
    };

    bool Playable(const char* what) const;
    void Register();
    // One frame of audio: advances the clocks by `dt` real seconds and brings the device in step.
    void Sync(AudioDevice& device, float dt, bool globalPause);
    void SyncVoice(Voice& v, AudioDevice& device, float dt, bool globalPause, bool looping);
    void ReleaseVoices();
    void ForgetVoices();  // the device closes them itself

    Voice main_;
    std::vector<Voice> oneShots_;
    AudioSystem* system_ = nullptr;
};

}  // namespace tl

/*
 * Keeps playback state in Voice records and brings the device in line with them at each Sync.
 * Play, Stop, Pause, SetTime and PlayOneShot work on those records; Sync then passes the main
 * voice and the one-shots to SyncVoice, which advances the clock, creates the device voice when it
 * is first heard, and starts, pauses or stops it where record and device differ. Register has to
 * find the AudioSystem first, since ReleaseVoices reaches the device through it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tl {

AudioSource::~AudioSource() { ReleaseVoices(); }

// Awake and Play both call this, and the one that comes first adds the source; the early return
// keeps it from being added twice.
void AudioSource::Register() {
    if (system_) return;
    Engine& engine = Engine::Current();
    system_ = &engine.Global<AudioSystem>();
    system_->Attach(engine);
    system_->Add(this);
}

void AudioSource::Awake() { Register(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Playable(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on \"") + (gameObject() ? gameObject()->name : "?") + "\": " + what +
                      " ignored, the source is disabled");
    return false;
}

// With the same clip, a paused voice just resumes and a running one restarts. A stopped voice
// keeps `time` if it already holds this clip, so a position set by SetTime before Play is used; a
// different clip starts at 0.
void AudioSource::Play() {
    if (!Playable("Play")) return;
    Register();
    if (!clip) return;
    Voice& v = main_;
    if (v.playing && v.clip == clip) {
        if (v.paused) {
            v.paused = false;  // resumes where it was
            return;
        }
        v.time = 0.0;  // restarts
    } else if (v.clip != clip) {
        v.time = 0.0;
    }
    v.clip = clip;
    v.time = std::min(v.time, static_cast<double>(clip->length()));
    v.playing = true;
    v.paused = false;
    v.seek = true;
    // The next `dt` covers time before this start, so it must not move the clock.
    v.ranSinceSync = false;
    v.finished = false;
}

void AudioSource::Stop() {
    main_.playing = false;
    main_.paused = false;
    main_.time = 0.0;
    for (Voice& v : oneShots_) v.playing = false;  // released at the next sync
}

void AudioSource::Pause() {
    if (main_.playing) main_.paused = true;
    for (Voice& v : oneShots_) v.paused = true;
}

void AudioSource::UnPause() {
    main_.paused = false;
    for (Voice& v : oneShots_) v.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!Playable("PlayOneShot")) return;
    if (!oneShot) {
        Debug::LogWarning("AudioSource on \"" + gameObject()->name + "\": PlayOneShot was given no clip");
        return;
    }
    Register();
    Voice v;
    v.clip = std::move(oneShot);
    v.volumeScale = std::max(volumeScale, 0.0f);
    v.playing = true;
    v.seek = true;
    oneShots_.push_back(std::move(v));
}

// Compares clips because a newly assigned `clip` counts as not playing at once, before Sync stops
// the old one.
bool AudioSource::isPlaying() const {
    if (main_.playing && !main_.paused && main_.clip == clip) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.playing && !v.paused; });
}

void AudioSource::SetTime(float seconds) {
    const auto& target = main_.playing ? main_.clip : clip;
    if (!target) return;
    // Recorded so that Play finds the same clip and keeps this position.
    if (!main_.playing) main_.clip = clip;
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(target->length()));
    main_.seek = true;
}

void AudioSource::Sync(AudioDevice& device, float dt, bool globalPause) {
    if (main_.playing && main_.clip != clip) Stop();  // a new clip stops the old one, as it would on a device
    SyncVoice(main_, device, dt, globalPause, loop);
    for (Voice& v : oneShots_) SyncVoice(v, device, dt, globalPause, false);
    std::erase_if(oneShots_, [&device](Voice& v) {
        if (v.playing) return false;
        device.DestroyVoice(v.id);
        return true;
    });
}

void AudioSource::SyncVoice(Voice& v, AudioDevice& device, float dt, bool globalPause, bool looping) {
    if (v.playing && v.ranSinceSync) {
        const double length = v.clip->length();
        // Uses the pitch of the previous sync, the one in force while `dt` passed: 0.5 s at pitch
        // 2 moves the clock by 1 s.
        v.time += static_cast<double>(dt) * v.ranPitch;
        if (v.time >= length) {
            if (looping && length > 0.0) {
                // A 2 s clip at 4.5 s wraps to 0.5 s, however many rounds passed; a zero length
                // ends instead, since fmod by 0 gives NaN.
                v.time = std::fmod(v.time, length);
            } else {
                v.playing = false;
                v.paused = false;
                v.time = 0.0;
                v.finished = true;
            }
        }
    }
    const bool heard = v.playing && !v.paused && !globalPause;
    const float rate = std::max(pitch, 0.0f);
    if (device.active()) {
        using Device = Voice::Device;
        if (heard) {
            const VoiceSettings settings{mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * v.volumeScale, rate, looping};
            if (!v.id) v.id = device.CreateVoice();
            // Idle also covers a voice that ForgetVoices reset while it was playing: it restarts
            // at the clock's position.
            if (v.seek || v.device == Device::Idle) {
                device.StartVoice(v.id, v.clip, static_cast<float>(v.time), settings);
            } else {
                if (v.device == Device::Paused) device.ResumeVoice(v.id);
                device.UpdateVoice(v.id, settings);
            }
            v.device = Device::Playing;
        } else if (v.playing) {
            if (v.device == Device::Playing) {
                device.PauseVoice(v.id);
                v.device = Device::Paused;
            }
        } else if (v.device != Device::Idle) {
            if (!v.finished) device.StopVoice(v.id);  // a clip that ran out finishes on the device by itself
            v.device = Device::Idle;
        }
    }
    // A seek made while paused stays pending until the voice is heard again.
    if (heard) v.seek = false;
    v.ranSinceSync = heard;
    v.ranPitch = rate;
}

// The ids are cleared after the destroy calls so that no later sync uses a dead voice.
void AudioSource::ReleaseVoices() {
    if (!system_) return;
    system_->device().DestroyVoice(main_.id);
    for (Voice& v : oneShots_) system_->device().DestroyVoice(v.id);
    ForgetVoices();
}

void AudioSource::ForgetVoices() {
    auto forget = [](Voice& v) {
        v.id = 0;
        v.device = Voice::Device::Idle;
    };
    forget(main_);
    for (Voice& v : oneShots_) forget(v);
}

}  // namespace tl

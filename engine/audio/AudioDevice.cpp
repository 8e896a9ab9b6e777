/*
 * Plays clips through OpenAL on a real device, or renders them into memory through a loopback
 * device. Open creates the device and context; voices are then created, started with a clip and
 * updated by id, while BufferFor uploads each clip once and shares the buffer between voices.
 * Voices own their clip and buffers only watch theirs, so a buffer can expire only after no voice
 * holds its clip. Without a context the calls do nothing and report 0 or false, which lets the
 * game run silently.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace tl {

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

AudioDevice::~AudioDevice() { Close(); }

// OpenAL calls act on whichever context is current, so each public operation goes through here
// before touching a voice or buffer. False means that nothing is open.
bool AudioDevice::MakeCurrent() {
    if (!context_) return false;
    if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
    return true;
}

bool AudioDevice::Open(AudioOutput output) {
    Close();
    if (output == AudioOutput::Silent) return false;

    if (output == AudioOutput::Loopback) {
        // Loopback is an extension, so its functions are looked up at run time and may be absent.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) {
            Debug::LogWarning("audio: this OpenAL has no loopback rendering; sound is off");
            return false;
        }
        renderSamples_ = reinterpret_cast<void (*)(void*, void*, int)>(render);  // cast back before calling
        device_ = open(nullptr);
        // Attribute pairs ended by a 0. Mono float output means one float per frame, which
        // RenderLoopback relies on.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,            kLoopbackFrequency, 0};
        if (device_) context_ = alcCreateContext(Dev(device_), attributes);
        loopback_ = true;
    } else {
        device_ = alcOpenDevice(nullptr);
        if (device_) context_ = alcCreateContext(Dev(device_), nullptr);
    }
    // Also reached when the device opened but its context failed; the device is then closed so
    // that no half-open state remains.
    if (!context_) {
        Debug::LogWarning("audio: no sound device could be opened; the game runs silently");
        if (device_) alcCloseDevice(Dev(device_));
        device_ = nullptr;
        loopback_ = false;
        return false;
    }
    alcMakeContextCurrent(Ctx(context_));
    // Extension queries need a current context, so this has to follow the call above.
    floatFormats_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alDistanceModel(AL_NONE);  // every source plays as 2D sound
    return true;
}

// Teardown runs from the inside out: voices before buffers, because OpenAL refuses to delete a
// buffer still attached to a source, then the context, then the device. Handles are cleared at the
// end, so a repeated call finds nothing to release.
void AudioDevice::Close() {
    if (MakeCurrent()) {
        for (auto& [voice, clip] : voices_) {
            alSourceStop(voice);
            alDeleteSources(1, &voice);
        }
        for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
    }
    voices_.clear();
    buffers_.clear();
    if (device_) alcCloseDevice(Dev(device_));
    device_ = nullptr;
    context_ = nullptr;
    loopback_ = false;
}

bool AudioDevice::RenderLoopback(std::span<float> out) {
    // Cleared first so that the caller gets silence, not old data, when nothing can be rendered.
    std::fill(out.begin(), out.end(), 0.0f);
    if (!loopback_ || !MakeCurrent()) return false;
    // The last argument counts frames; with mono output that equals the span's size, so 512 floats
    // ask for 512 frames.
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out.data(), static_cast<ALCsizei>(out.size()));
    return true;
}

void AudioDevice::SetListenerGain(float gain) {
    if (MakeCurrent()) alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

VoiceId AudioDevice::CreateVoice() {
    if (!MakeCurrent()) return 0;
    ALuint voice = 0;
    // Clears any earlier error so that the check below reports on this request alone.
    alGetError();
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR || voice == 0) {
        Debug::LogWarning("audio: out of voices; a sound is skipped");
        return 0;
    }
    // A position of zero relative to the listener keeps the voice centred on it.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // Registers the voice before it has a clip; Close and DestroyVoice find it through this map.
    voices_[voice] = nullptr;
    return voice;
}

void AudioDevice::DestroyVoice(VoiceId voice) {
    if (!voice || !MakeCurrent()) return;
    auto it = voices_.find(voice);
    assert(it != voices_.end() && "not a voice of this device");
    if (it == voices_.end()) return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    voices_.erase(it);
}

// Returns the clip's buffer, uploading it on first use, or 0 if the device refuses the data. The
// key is the clip's address, which a new clip can reuse after the old one dies, so the weak
// reference decides whether the entry still belongs to this clip.
unsigned int AudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (!it->second.clip.expired()) return it->second.name;
        alDeleteBuffers(1, &it->second.name);  // a dead clip's buffer whose address was reused
        buffers_.erase(it);
    }
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    const bool stereo = clip->channels() == 2;
    if (clip->format() == SampleFormat::Int16) {
        const auto& pcm = clip->pcm16();
        alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    } else if (floatFormats_) {
        const auto& pcm = clip->pcmFloat();
        alBufferData(name, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(float)), clip->frequency());
    } else {
        std::vector<int16_t> pcm(clip->pcmFloat().size());
        std::transform(clip->pcmFloat().begin(), clip->pcmFloat().end(), pcm.begin(), [](float v) {
            // Clamping comes before scaling because values beyond 1 would not fit in 16 bits: 1.5
            // becomes 32767, and 0.5 becomes 16383 after truncation.
            return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        });
        alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    }
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Debug::LogError("audio: the device refused clip \"" + clip->name + "\" (AL error " + std::to_string(error) + ")");
        alDeleteBuffers(1, &name);
        // A refusal is not remembered, so the next start of this clip tries the upload again.
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, name};
    return name;
}

void AudioDevice::StartVoice(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                             const VoiceSettings& s) {
    if (!voice || !clip || !MakeCurrent()) return;
    ALuint buffer = BufferFor(clip);
    // OpenAL does not allow the buffer of a playing or paused source to be changed, so the voice
    // is stopped first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    // Replaces the voice's hold on its previous clip only after that clip's buffer was detached
    // above. From here the new clip stays alive at least as long as the voice keeps it.
    voices_[voice] = clip;
    // Buffer 0 has already detached the old sound, so a refused clip leaves the voice silent.
    if (!buffer) return;
    UpdateVoice(voice, s);
    // An offset set on a stopped source takes effect at the next play, so it must come before
    // alSourcePlay.
    alSourcef(voice, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip->length()));
    alSourcePlay(voice);
}

void AudioDevice::UpdateVoice(VoiceId voice, const VoiceSettings& s) {
    if (!voice || !MakeCurrent()) return;
    // OpenAL rejects a negative gain, which would leave the previous volume in force.
    alSourcef(voice, AL_GAIN, std::max(s.gain, 0.0f));
    alSourcef(voice, AL_PITCH, std::max(s.pitch, 0.0f));
    alSourcei(voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::PauseVoice(VoiceId voice) {
    if (voice && MakeCurrent()) alSourcePause(voice);
}

void AudioDevice::ResumeVoice(VoiceId voice) {
    if (!voice || !MakeCurrent()) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Playing a source that is already playing restarts it from the beginning, and a stopped one
    // would sound again, so only a paused voice is continued.
    if (state == AL_PAUSED) alSourcePlay(voice);
}

void AudioDevice::StopVoice(VoiceId voice) {
    if (voice && MakeCurrent()) alSourceStop(voice);
}

// False for a paused voice as well as a finished one, so the caller must track pauses itself.
bool AudioDevice::VoicePlaying(VoiceId voice) {
    if (!voice || !MakeCurrent()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioDevice::CollectUnusedBuffers() {
    if (!MakeCurrent()) return;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            // Erasing invalidates the current iterator; the returned one already points to the
            // next entry.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tl

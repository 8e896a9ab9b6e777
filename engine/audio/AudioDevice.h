#pragma once
// The sound output of one engine: an OpenAL Soft device and context, the buffers made from clips and the
// voices (AL sources) that play them. With no output every call is a no-op, so callers never branch on it.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace tl {

enum class AudioOutput {
    Default,   // the system's default device; silent when none opens
    Silent,    // no device at all
    Loopback,  // renders on request into memory (tests), mono float at kLoopbackFrequency
};

using VoiceId = unsigned int;  // an AL source name; 0 is no voice

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioDevice {
public:
    static constexpr int kLoopbackFrequency = 44100;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the output (closing any earlier one, which must have no voices left). Returns whether sound
    // reaches an OpenAL device; when it does not, the device stays silent.
    bool Open(AudioOutput output);
    void Close();
    bool active() const { return context_ != nullptr; }
    bool loopback() const { return loopback_; }

    // Renders the next `out.size()` mono frames of a loopback device; false (zeros) for any other device.
    bool RenderLoopback(std::span<float> out);

    void SetListenerGain(float gain);

    VoiceId CreateVoice();            // 0 when silent
    void DestroyVoice(VoiceId voice);
    // Starts `clip` from `offsetSeconds`, replacing whatever the voice played.
    void StartVoice(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds, const VoiceSettings& s);
    void UpdateVoice(VoiceId voice, const VoiceSettings& s);
    void PauseVoice(VoiceId voice);
    void ResumeVoice(VoiceId voice);
    void StopVoice(VoiceId voice);
    bool VoicePlaying(VoiceId voice);  // what the device says (diagnostics; the sources keep their own clock)

    void CollectUnusedBuffers();  // frees the buffers of clips nobody holds any more

private:
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned int name = 0;
    };
    bool MakeCurrent();
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);

    // ALCdevice / ALCcontext, kept opaque so this header needs no OpenAL headers.
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    bool floatFormats_ = false;
    void (*renderSamples_)(void*, void*, int) = nullptr;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<VoiceId, std::shared_ptr<AudioClip>> voices_;  // each voice keeps its clip alive
};

}  // namespace tl

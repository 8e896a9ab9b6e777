/*
 * Stores PCM data in one of two vectors, chosen by the constructor, and reads single samples back
 * as floats whatever the format. Both constructors derive the frame count from the vector's size,
 * so 88200 stereo values make 44100 frames.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace tl {

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> interleaved, int channels, int frequency)
    : name(std::move(clipName)), pcm16_(std::move(interleaved)), format_(SampleFormat::Int16), channels_(channels),
      frequency_(frequency) {
    // Checks the member, because `interleaved` has already been moved from.
    assert(channels > 0 && frequency > 0 && pcm16_.size() % static_cast<size_t>(channels) == 0);
    samples_ = static_cast<int>(pcm16_.size() / static_cast<size_t>(channels));
}

AudioClip::AudioClip(std::string clipName, std::vector<float> interleaved, int channels, int frequency)
    : name(std::move(clipName)), pcmFloat_(std::move(interleaved)), format_(SampleFormat::Float32),
      channels_(channels), frequency_(frequency) {
    assert(channels > 0 && frequency > 0 && pcmFloat_.size() % static_cast<size_t>(channels) == 0);
    samples_ = static_cast<int>(pcmFloat_.size() / static_cast<size_t>(channels));
}

float AudioClip::Sample(int frame, int channel) const {
    assert(frame >= 0 && frame < samples_ && channel >= 0 && channel < channels_);
    // Frames are stored whole, so frame 3, channel 1 of a stereo clip is at index 7. Widening
    // before the multiplication avoids int overflow on long clips.
    size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
    if (format_ == SampleFormat::Int16) return static_cast<float>(pcm16_[i]) / 32768.0f;
    return pcmFloat_[i];
}

}  // namespace tl

#pragma once
// Sound data: interleaved PCM samples (16-bit or float), their channel count and sample rate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tl {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // `interleaved` holds samples() * channels values, frame by frame.
    AudioClip(std::string clipName, std::vector<int16_t> interleaved, int channels, int frequency);
    AudioClip(std::string clipName, std::vector<float> interleaved, int channels, int frequency);

    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    int samples() const { return samples_; }      // frames (samples per channel)
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }  // seconds
    SampleFormat format() const { return format_; }
    const std::vector<int16_t>& pcm16() const { return pcm16_; }      // empty unless format() is Int16
    const std::vector<float>& pcmFloat() const { return pcmFloat_; }  // empty unless format() is Float32
    float Sample(int frame, int channel) const;                       // in [-1, 1]

private:
    std::vector<int16_t> pcm16_;
    std::vector<float> pcmFloat_;
    SampleFormat format_;
    int channels_;
    int frequency_;
    int samples_;
};

}  // namespace tl

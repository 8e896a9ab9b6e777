// libFuzzer target for the WAV reader: any bytes give a null clip or a consistent one, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tl::Log::SetEcho(false);
    auto clip = tl::DecodeWav({data, size}, "fuzz.wav");
    if (!clip) return 0;
    size_t stored = clip->format() == tl::SampleFormat::Int16 ? clip->pcm16().size() : clip->pcmFloat().size();
    if (clip->samples() <= 0 || clip->channels() < 1 || clip->channels() > 2 || clip->frequency() <= 0 ||
        stored != static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()))
        std::abort();
    for (int i = 0; i < clip->samples(); ++i)
        for (int c = 0; c < clip->channels(); ++c) {
            if (!std::isfinite(clip->Sample(i, c))) std::abort();
        }
    return 0;
}

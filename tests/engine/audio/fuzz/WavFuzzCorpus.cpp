/*
 * Runs the fuzz target inside an ordinary test: six small WAV files are each damaged 400 times and
 * passed to LLVMFuzzerTestOneInput. The target aborts on an inconsistent clip, so a failure ends
 * the process instead of failing an expectation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Seeded mutations (byte changes, cuts, repeats) of valid files of every supported encoding.
TEST(WavFuzz, MutatedFilesNeverCrash) {
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(tl::EncodeWav(tl::AudioClip("a", std::vector<int16_t>{1, -2, 3, -4, 5, -6}, 2, 22050)));
    seeds.push_back(tl::EncodeWav(tl::AudioClip("b", std::vector<float>(64, 0.25f), 1, 8000)));
    // Bytes 20, 32 and 34 hold the format tag, block size and bit depth. The patched seed is mono,
    // so the block is bits / 8, giving 3 for 24 bits.
    for (auto [tag, bits] : {std::pair<uint8_t, uint8_t>{1, 8}, {1, 24}, {1, 32}, {3, 32}}) {
        auto w = seeds.back();
        w[20] = tag;
        w[34] = bits;
        w[32] = static_cast<uint8_t>(bits / 8);
        seeds.push_back(w);
    }
    std::mt19937 rng(20240601u);
    for (const auto& seed : seeds) {
        for (int round = 0; round < 400; ++round) {
            auto bytes = seed;
            int edits = 1 + static_cast<int>(rng() % 4);
            // A cut at 0 empties the buffer, and a remainder by size 0 would be undefined.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                size_t at = rng() % bytes.size();
                switch (rng() % 4) {
                    case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
                    case 1: bytes.resize(at); break;
                    case 2: bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                    // Copies from seed because a vector must not insert a range of itself.
                    default: bytes.insert(bytes.begin() + static_cast<long>(at), seed.begin(), seed.begin() + 8); break;
                }
            }
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
    }
    tl::Log::SetEcho(true);
    SUCCEED();
}

}  // namespace

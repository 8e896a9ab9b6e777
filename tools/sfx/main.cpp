// tl_sfx: writes the game's synthesised sounds into a folder (normally assets/Sounds).
//   tl_sfx <output folder> [--wav] [--only Name]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "tools/sfx/OggVorbisWriter.h"
#include "tools/sfx/Sounds.h"

namespace {

// Reaches the Ogg encoder alone, so it has no effect on a run with --wav.
constexpr float kOggQuality = 0.4f;

uint32_t SeedOf(const char* name) {  // FNV-1a: each sound has its own fixed seed
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms. The multiplication wraps modulo 2^32 as intended.
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return h;
}

bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [--wav] [--only Name]\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    bool wav = false;
    std::string only;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0) {
            wav = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            // The ++i steps over the name. An --only given last has no name after it and falls
            // through to the unknown argument error.
            only = argv[++i];
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    std::error_code ec;
    // The error code form does not throw. A folder that could not be made shows up below as a
    // failed write for each sound.
    std::filesystem::create_directories(folder, ec);

    int failures = 0;
    for (const auto& recipe : tl::sfx::Catalogue()) {
        if (!only.empty() && only != recipe.name) continue;
        // Each recipe gets a fresh generator seeded from its own name, so --only starts a sound
        // from the same state as a full run does.
        tl::sfx::Rng rng(SeedOf(recipe.name));
        tl::sfx::Track track = recipe.make(rng);
        // The track is copied because its size is still needed for the duration printed below.
        std::vector<float> samples(track.begin(), track.end());
        std::vector<uint8_t> bytes;
        if (wav) {
            bytes = tl::EncodeWav(tl::AudioClip(recipe.name, std::move(samples), 1, tl::sfx::kRate));
        } else {
            bytes = tl::sfx::EncodeOggVorbis(samples, tl::sfx::kRate, kOggQuality, recipe.name, SeedOf(recipe.name));
        }
        std::filesystem::path file = folder / (std::string(recipe.name) + (wav ? ".wav" : ".ogg"));
        // The empty check comes first, so a failed encoding does not open and truncate a file from
        // an earlier run.
        if (bytes.empty() || !Write(file, bytes)) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            ++failures;
            continue;
        }
        std::printf("%-14s %6.2f s %8zu bytes  %s\n", recipe.name, static_cast<double>(track.size()) / tl::sfx::kRate,
                    bytes.size(), recipe.description);
    }
    // Exit code 1 means at least one sound failed, after the rest were still tried; 2 is kept for
    // bad arguments.
    return failures ? 1 : 0;
}

#pragma once
// Reading and writing sound files: WAV (PCM 8/16/24/32-bit, 32-bit float) and Ogg Vorbis.
// Damaged or unsupported data gives a logged error naming the file and a null clip.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tl {

// `name` becomes the clip's name and appears in error messages.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name);
std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> bytes, const std::string& name);

// Picks the decoder by extension (.wav or .ogg); the clip is named after the file's stem.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file);

// A 16-bit PCM WAV file of the clip (float samples are clamped and rounded).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace tl

#pragma once
// Encodes mono float samples as an Ogg Vorbis file (libvorbisenc). The same input gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace tl::sfx {

// `quality` is libvorbis's VBR quality, -0.1 to 1. Empty on failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& mono, int frequency, float quality,
                                     const std::string& title, uint32_t serial);

}  // namespace tl::sfx

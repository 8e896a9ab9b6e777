#pragma once
// PNG writing for screenshots, icons and golden images.

#include <cstdint>
#include <string>
#include <vector>

namespace tl {

// Writes RGBA8 pixels whose rows run bottom to top (GL order) as a top-to-bottom PNG.
bool WritePngBottomUp(const std::string& path, int width, int height, const uint8_t* rgba);
// Reads a PNG into RGBA8 rows bottom to top. False (and logged) when it cannot.
bool ReadPngBottomUp(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace tl

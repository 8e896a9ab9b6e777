/*
 * Converts between image files, whose rows run top to bottom, and RGBA8 buffers whose rows run
 * bottom to top. Both directions copy whole rows into a second buffer, and report failure with a
 * log line and a false result.
 */
#include "engine/platform/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace tl {

bool WritePngBottomUp(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Debug::LogError("PNG not written (empty image): " + path);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    // With height 3, output rows 0, 1 and 2 come from input rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<size_t>(y), rgba + row * static_cast<size_t>(height - 1 - y), row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Debug::LogError("could not write PNG " + path);
        return false;
    }
    return true;
}

bool ReadPngBottomUp(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    int channels = 0;
    // The final 4 asks stb for four channels whatever the file holds, so a row is width * 4 bytes
    // below.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Debug::LogError("could not read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        // rgba keeps its old content here; only the size is reset.
        width = height = 0;
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(y), data + row * static_cast<size_t>(height - 1 - y), row);
    stbi_image_free(data);
    return true;
}

}  // namespace tl

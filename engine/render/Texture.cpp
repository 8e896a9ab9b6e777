/*
 * Holds images in memory as four bytes a pixel, bottom row first, whether filled with a colour,
 * decoded from bytes or read from a file. Each texture also carries the handle of its GPU object,
 * which is queued for deletion when the texture dies or is assigned over. Copies take the pixels
 * and settings but not the handle. Loading from a file goes through the same decoder as loading
 * from memory, and both report failure with a log entry and a null result.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

namespace tl {

Texture::~Texture() { gpu::QueueDelete(gpu::HandleKind::Texture, gpuHandle, gpuContext); }

// The GPU fields are left out on purpose: with a shared handle, both destructors would queue the
// same object for deletion.
Texture::Texture(const Texture& o)
    : name(o.name), width(o.width), height(o.height), pixels(o.pixels), version(o.version),
      linearFilter(o.linearFilter), repeat(o.repeat), mipmaps(o.mipmaps), renderTarget(o.renderTarget) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    // The old handle must be queued before it is zeroed below, or the GPU object would be lost.
    gpu::QueueDelete(gpu::HandleKind::Texture, gpuHandle, gpuContext);
    gpuHandle = 0;
    gpuVersion = 0;
    gpuContext = 0;
    name = o.name;
    width = o.width;
    height = o.height;
    pixels = o.pixels;
    version = o.version + 1;
    linearFilter = o.linearFilter;
    repeat = o.repeat;
    mipmaps = o.mipmaps;
    renderTarget = o.renderTarget;
    return *this;
}

namespace {
// Clamps before the cast so bright values don't wrap, and rounds to nearest: 0.5 becomes 127.5 and
// then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Coordinates outside the image read the nearest edge pixel. Without a full pixel buffer, as with
// a fresh render target, the result is clear.
Color Texture::GetPixel(int x, int y) const {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return Color::clear();
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

// Unlike GetPixel, this ignores coordinates outside the image, so drawing past an edge doesn't
// smear onto it. The version is left as it is.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (pixels.size() < i + 4) return;
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
}

// Negative sizes count as 0 and give an empty buffer; 2 by 2 gives 16 bytes.
std::shared_ptr<Texture> Texture::Make(int w, int h, Color fill) {
    auto t = std::make_shared<Texture>();
    t->width = std::max(w, 0);
    t->height = std::max(h, 0);
    t->pixels.resize(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
    uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < t->pixels.size(); i += 4) std::memcpy(&t->pixels[i], rgba, 4);
    return t;
}

// Allocates no pixels in memory, and keeps each side at 1 or more.
std::shared_ptr<Texture> Texture::MakeRenderTarget(int w, int h, std::string n) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(n);
    t->width = std::max(w, 1);
    t->height = std::max(h, 1);
    t->renderTarget = true;
    return t;
}

std::shared_ptr<Texture> Texture::FromMemory(const uint8_t* data, size_t size, const std::string& n) {
    // The decoder takes its length as an int, so larger sizes are refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Debug::LogError("texture " + n + ": no image data");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        Debug::LogError("texture " + n + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = n;
    t->width = w;
    t->height = h;
    // Four channels were requested from the decoder, so a row is w * 4 bytes even for a grey or
    // RGB source. With h = 3, decoded row 0 lands in row 2.
    const size_t row = static_cast<size_t>(w) * 4;
    t->pixels.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)  // stb gives rows top to bottom; textures keep them bottom to top
        std::memcpy(t->pixels.data() + row * static_cast<size_t>(h - 1 - y), decoded + row * static_cast<size_t>(y), row);
    stbi_image_free(decoded);
    return t;
}

// An empty file still opens, and is then rejected by FromMemory. The path becomes the texture's
// name.
std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("texture file not found: " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes.data(), bytes.size(), path);
}

// An empty name falls back to the texture's. The texture is moved in last because the name and
// rect are read from it first; a null one leaves the default rect.
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, std::string n) {
    auto s = std::make_shared<Sprite>();
    s->name = n.empty() && tex ? tex->name : std::move(n);
    if (tex) s->rect = Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
    s->texture = std::move(tex);
    return s;
}

}  // namespace tl

#pragma once
// A picture: RGBA8 pixels kept on the CPU side, uploaded to the GPU by the renderer when first drawn
// or after a change (bump `version` when the pixels change). Sprites, glyph atlases, downloaded
// native-ad pictures and render targets all use it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows bottom to top
    uint64_t version = 1;         // bumped when pixels change
    bool linearFilter = true;
    bool repeat = false;
    bool mipmaps = true;          // repeating filtered textures (3D surfaces) get mipmaps unless this is off
    uint32_t gpuHandle = 0;       // owned by the renderer
    uint64_t gpuVersion = 0;      // version last uploaded
    uint64_t gpuContext = 0;      // GL context the handle belongs to (a handle from an older one is remade)
    bool renderTarget = false;    // drawn into by a camera; pixels may be empty

    Texture() = default;
    ~Texture();                           // hands the GPU handle back to the renderer
    Texture(const Texture& other);        // copies the pixels, never the GPU handle
    Texture& operator=(const Texture& other);

    Color GetPixel(int x, int y) const;   // clamped to the edges; (0, 0) is the bottom-left texel
    void SetPixel(int x, int y, Color c); // ignored outside; call MarkChanged() when done
    void MarkChanged() { ++version; }
    // A texture a camera draws into (see Camera::targetTexture); its pixels stay empty.
    static std::shared_ptr<Texture> MakeRenderTarget(int w, int h, std::string name = {});

    static std::shared_ptr<Texture> Make(int w, int h, Color fill = Color::white());
    static std::shared_ptr<Texture> FromFile(const std::string& path);  // PNG/JPEG via stb; null + logged error
    static std::shared_ptr<Texture> FromMemory(const uint8_t* data, size_t size, const std::string& name);
};

// A region of a texture with an optional nine-slice border (pixels: left, bottom, right, top).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                     // pixels within the texture
    Vec4 border{};                 // for sliced images
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, std::string name = {});
};

}  // namespace tl

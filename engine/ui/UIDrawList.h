#pragma once
// What the interface hands to the renderer each frame: triangles in screen pixels (origin bottom-left),
// batched by texture and clip rectangle, in back-to-front order.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

struct Texture;

struct UIVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
    Color color;    // premultiplied by group opacity already
};

struct UIDrawCommand {
    const Texture* texture = nullptr;  // null: plain colour (white texel)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Rect clip;                         // screen pixels; width <= 0 means no clipping
    bool alphaTexture = false;         // single-channel glyph atlas (use the red channel as alpha)
};

struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    int sortOrder = 0;                 // canvases draw in ascending sort order, after all cameras
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// Canvases register here so the renderer can find every list to draw this frame. The lists are kept in
// ascending sort order (stable for equal orders), and a canvas takes its list out before it goes away.
struct UIDrawRegistry {
    std::vector<const UIDrawList*> lists;
    // Set by the UI: brings every list up to date with this frame's objects (cheap when nothing changed).
    // The renderer calls it, when set, right before it reads `lists`.
    std::function<void()> prepare;
};

}  // namespace tl

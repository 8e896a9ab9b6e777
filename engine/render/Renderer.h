#pragma once
// Draws the engine's cameras, effects and interface each frame, after everything else has run.
//
//   Renderer::Install(engine);  // registers the Render-phase system; draws nothing without a GL context
//
// Per frame: cameras in ascending depth (render-to-texture ones first), each culling and sorting its
// view (opaque front to back, then sky, then transparent back to front) and adding the outline glow;
// then the scaled or multisampled image is put on screen, picture-in-picture frames are drawn, and
// every UIDrawList in the UIDrawRegistry goes on top in screen pixels.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tl {

class Engine;
class GameObject;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;          // objects outside every view that looked at them
    int meshUploads = 0;     // meshes sent to the GPU this frame
    int textureUploads = 0;
    int uiLists = 0;
};

struct IconOptions {
    int size = 128;                        // pixels a side
    Vec3 viewDirection{-0.55f, -0.45f, 1.0f};  // the way the icon camera looks at the model
    float fieldOfView = 25.0f;
    float padding = 1.1f;                  // room around the model's bounding sphere
    Color background = Color::clear();
    bool includeInactive = false;          // draw inactive children too (models kept hidden for icons)
    // Icons have a light of their own, so they look the same whatever scene makes them.
    Vec3 lightDirection{0.35f, -0.6f, 0.7f};  // the way the light travels
    Color lightColor = Color::white();
    float lightIntensity = 0.85f;
    Color ambient{0.5f, 0.5f, 0.52f, 1};
};

class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Attaches a renderer to the engine (once; later calls return the same one).
    static Renderer& Install(Engine& engine);
    static Renderer* Get(Engine& engine);  // null when none was installed

    bool active() const;  // a GL context was there when it was made, and is still alive
    bool usesGLES() const;
    void RenderFrame();   // what the Render system runs
    const RenderStats& stats() const;

    // Draws a model (an object and its children, wherever it stands) alone into a new texture with a
    // transparent background, for item icons. The pixels are read back, so the texture works anywhere.
    // Without a GL context the texture is left transparent.
    std::shared_ptr<Texture> RenderIcon(GameObject& model, const IconOptions& options = {});
    // Copies a render target's GPU pixels into its `pixels` (rows bottom to top). False without GL.
    bool ReadPixels(Texture& renderTarget);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// RenderIcon on the current engine's renderer; a transparent texture when there is none.
std::shared_ptr<Texture> RenderModelIcon(GameObject& model, const IconOptions& options = {});

}  // namespace tl

#pragma once
// A view into the scene: drawn in ascending depth into its viewport rectangle (normalised screen
// coordinates) or into a target texture.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

namespace tl {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float depth = 0;                    // cameras draw in ascending depth; later ones over earlier ones
    Rect rect{0, 0, 1, 1};              // viewport in normalised coordinates, origin bottom-left
    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view height, world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<Texture> targetTexture;  // render to texture (see Texture::MakeRenderTarget)
    uint32_t cullingMask = 0xffffffffu;      // bit n draws objects of layer n
    bool drawFrame = false;                  // a thin frame around the viewport (picture-in-picture)
    Color frameColor = Color::white();
    float frameWidth = 3.0f;                 // pixels
    bool outlines = true;                    // draws the glow of Outline components

    static Camera* main();  // the first enabled camera tagged "MainCamera"
    static const std::vector<Camera*>& allCameras();

    // Pixel sizes of what the camera draws into (the target texture or its part of the screen).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Mat4 worldToCameraMatrix() const;  // view matrix (camera looks down +Z)
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen points are pixels from the bottom-left with z the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 TargetSize() const;
};

}  // namespace tl

#pragma once
// An animated water plane: long swells moved in the vertex shader, ripples and a fresnel blend of the
// deep colour and the sky in the fragment shader. The plane is centred on its transform.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace tl {

class WaterSurface : public Component {
public:
    Vec2 size{400, 400};
    Color deepColor{0.05f, 0.22f, 0.28f, 0.92f};
    Color shallowColor{0.18f, 0.42f, 0.45f, 0.75f};
    Color reflectionColor{0.62f, 0.75f, 0.85f, 1.0f};  // what the surface reflects at grazing angles
    bool reflectSky = true;       // reflect the camera's sky colours instead of reflectionColor
    float waveHeight = 0.12f;     // metres, crest above rest
    float waveLength = 14.0f;     // metres
    float waveSpeed = 1.2f;       // metres a second
    float rippleScale = 0.35f;    // ripples per metre
    float rippleStrength = 0.22f;
    float specular = 0.8f;

    // Height of the surface above the transform at a world point and time (the shader's own formula),
    // for floats that bob with the waves.
    float HeightAt(Vec3 world, float time) const;
    Bounds worldBounds() const;

    // The grid, remade when the quality level asks for another density.
    const std::shared_ptr<Mesh>& MeshFor(int cellsPerSide);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    int meshCells_ = 0;
    Vec2 meshSize_{};
};

}  // namespace tl

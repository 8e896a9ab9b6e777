#pragma once
// A polyline with a width, drawn as a ribbon that turns to face each camera (the fishing line, ropes).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace tl {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;       // false: positions are local to the transform
    float startWidth = 0.02f;        // world units
    float endWidth = 0.02f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    std::shared_ptr<Material> material;  // null: unlit, coloured by the line colours

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
    }
    Vec3 GetPosition(int i) const { return positions.at(static_cast<size_t>(i)); }
    void SetPositions(const std::vector<Vec3>& ps) { positions = ps; }
    Vec3 WorldPoint(int i) const;
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tl

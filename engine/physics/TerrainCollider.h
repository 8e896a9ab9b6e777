#pragma once
// A height field collider. The terrain's transform position is its corner; heights rise along +Y.
// Rotation and scale of the transform are ignored, as in the familiar engine. Always static.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

struct btTriangleInfoMap;

namespace tl {

// A square grid of resolution x resolution samples spanning size.x by size.z metres; each height is
// a fraction of size.y in [0, 1], row by row along +Z (index = z * resolution + x).
struct TerrainData {
    int resolution = 0;
    Vec3 size{};
    std::vector<float> heights;

    bool Valid() const;
    float HeightAt(int x, int z) const;  // metres above the terrain's corner
    // Interpolated height in metres at a point given relative to the corner (clamped to the grid).
    float SampleHeight(float localX, float localZ) const;
};

class TerrainCollider : public Collider {
public:
    TerrainCollider();
    ~TerrainCollider() override;

    const std::shared_ptr<const TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<const TerrainData> data);  // bad data is logged and ignored

    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
    Vec3 ShapeOrigin() const override;
    bool CanJoinBody() const override { return false; }
    bool FollowsRotation() const override { return false; }
    bool IgnoresScale() const override { return true; }
    bool SmoothsInternalEdges() const override { return true; }

private:
    std::shared_ptr<const TerrainData> data_;
    std::vector<float> metres_;  // samples handed to Bullet, which keeps a pointer to them
    std::unique_ptr<btTriangleInfoMap> edges_;  // lets bodies slide across triangle seams without bumps
};

}  // namespace tl

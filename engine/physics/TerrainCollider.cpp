/*
 * Turns a grid of height fractions into a Bullet height field and answers height queries on the
 * same surface. SetTerrainData checks and stores the grid, BuildShape converts it to metres, and
 * ShapeOrigin gives the offset from the terrain's corner to the shape's centre. Both the queries
 * and the shape clamp samples to [0, 1], so they agree.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace tl {

bool TerrainData::Valid() const {
    // The negated comparisons also reject NaN. A size.y of zero is allowed and gives flat ground.
    if (resolution < 2 || !(size.x > 0.0f) || !(size.z > 0.0f) || !(size.y >= 0.0f)) return false;
    if (heights.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution)) return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

// Expects a filled grid. Indices beyond the edge use the nearest sample: at resolution 3, (5, 1)
// becomes (2, 1), index 5.
float TerrainData::HeightAt(int x, int z) const {
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    return Mathf::Clamp01(heights[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)]) *
           size.y;
}

float TerrainData::SampleHeight(float localX, float localZ) const {
    if (!Valid()) return 0.0f;
    const float cells = static_cast<float>(resolution - 1);
    float gx = Mathf::Clamp(localX / size.x * cells, 0.0f, cells);
    float gz = Mathf::Clamp(localZ / size.z * cells, 0.0f, cells);
    // Keeps x0 + 1 inside the grid at the far edge: at resolution 3, gx = 2 gives x0 = 1 and fx =
    // 1.
    int x0 = std::min(static_cast<int>(gx), resolution - 2);
    int z0 = std::min(static_cast<int>(gz), resolution - 2);
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    // Same split of each cell as the collision triangles: the diagonal runs from (x0+1, z0) to (x0, z0+1).
    float h00 = HeightAt(x0, z0), h10 = HeightAt(x0 + 1, z0), h01 = HeightAt(x0, z0 + 1), h11 = HeightAt(x0 + 1, z0 + 1);
    // With h00 = 0, h10 = 2, h01 = 4 and h11 = 10, the point (0.25, 0.5) gives 2.5 here, and
    // (0.75, 0.75) gives 6.5 from the other triangle.
    if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

TerrainCollider::TerrainCollider() = default;

TerrainCollider::~TerrainCollider() {
    // Bullet reads metres_ and edges_ until the shape leaves the world, so leave it before they go.
    if (state().registered) state().world->RemoveCollider(this);
}

// Rejected data leaves the previous terrain in place; null is accepted and leaves the collider
// without a shape.
void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data) {
    if (data && !data->Valid()) {
        Debug::LogError("TerrainCollider on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                        "': terrain data needs a square grid of at least 2x2 finite samples and a positive size");
        return;
    }
    data_ = std::move(data);
    ShapeChanged();
}

Vec3 TerrainCollider::ShapeOrigin() const {
    // Bullet centres a height field on its bounding box.
    if (!data_) return {};
    // The 1e-3 floor must match the one in BuildShape, or flat terrain would sit off its true
    // height.
    return {data_->size.x * 0.5f, std::max(data_->size.y, 1e-3f) * 0.5f, data_->size.z * 0.5f};
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(Vec3 /*scale*/) {
    if (!data_) return nullptr;
    const TerrainData& d = *data_;
    metres_.resize(d.heights.size());
    for (size_t i = 0; i < d.heights.size(); ++i) metres_[i] = Mathf::Clamp01(d.heights[i]) * d.size.y;
    // Never a zero-height box: Bullet divides by the height range.
    const float top = std::max(d.size.y, 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(d.resolution, d.resolution, metres_.data(), 0.0f, top, 1, false);
    const float cells = static_cast<float>(d.resolution - 1);
    // Bullet spaces samples one unit apart, so 100 m at resolution 5 scales by 25. Y stays 1
    // because metres_ already holds metres.
    shape->setLocalScaling(btVector3(d.size.x / cells, 1.0f, d.size.z / cells));
    shape->buildAccelerator();
    edges_ = std::make_unique<btTriangleInfoMap>();
    // Comes after the scaling because the edge angles are computed from the scaled triangles.
    btGenerateInternalEdgeInfo(shape.get(), edges_.get());
    return shape;
}

}  // namespace tl

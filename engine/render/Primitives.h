#pragma once
// Procedural meshes: unit-sized shapes centred on the origin unless noted, clockwise front faces,
// outward normals, UVs wrapping once around.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace tl {

struct Primitives {
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24, bool caps = true);
    // Base at y = 0, apex at y = height.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24, bool cap = true);
    // Total height includes the two half-sphere ends (as a capsule collider measures it).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    // Ring in the XZ plane around the Y axis.
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.15f, int segments = 32, int sides = 12);
    // Flat grid in the XZ plane facing +Y, `cells` quads a side.
    static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int cellsX = 10, int cellsZ = 10);
    static std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});  // in the XY plane facing -Z (towards a default camera)
    // Grid over a height field: `heights` is resolutionX * resolutionZ values (row by row along +X, rows
    // along +Z) in world units; the grid spans `size` from the origin in +X and +Z.
    static std::shared_ptr<Mesh> Heightfield(const std::vector<float>& heights, int resolutionX, int resolutionZ,
                                             Vec2 size);
};

}  // namespace tl

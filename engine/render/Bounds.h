#pragma once
// Axis-aligned boxes, rays and view frustums for culling and picking.

#include "engine/core/Math.h"

namespace tl {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& b);
    bool Contains(Vec3 p) const;
    // The world box around this local box seen through a transform.
    Bounds Transformed(const Mat4& m) const;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Six planes (normal pointing inwards, plane.w the offset) taken from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    static Frustum FromMatrix(const Mat4& viewProjection);
    bool Intersects(const Bounds& b) const;
    bool IntersectsSphere(Vec3 center, float radius) const;
};

}  // namespace tl

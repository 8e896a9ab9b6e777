/*
 * Grows, tests and transforms axis-aligned boxes, and checks boxes and spheres against the six
 * planes of a view frustum. The frustum tests rely on FromMatrix having scaled the planes and
 * turned their normals inwards.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace tl {

void Bounds::Encapsulate(Vec3 p) {
    Vec3 lo = Vec3::Min(min(), p), hi = Vec3::Max(max(), p);
    *this = FromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& b) {
    Vec3 lo = Vec3::Min(min(), b.min()), hi = Vec3::Max(max(), b.max());
    *this = FromMinMax(lo, hi);
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    out.center = m.MultiplyPoint3x4(center);
    // Absolute values add up the reach of all three local axes. Extents (1, 1, 1) turned 45
    // degrees about z give 0.707 + 0.707 = 1.414 on x and y, so the box may be loose but still
    // encloses the original.
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
                           std::fabs(m.m[2][row]) * extents.z;
    }
    return out;
}

Frustum Frustum::FromMatrix(const Mat4& vp) {
    // Gribb-Hartmann: rows of the clip matrix combined; m is column-major, so row r is m[c][r].
    auto row = [&](int r) { return Vec4(vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes[0] = r3 + r0;  // left
    f.planes[1] = r3 - r0;  // right
    f.planes[2] = r3 + r1;  // bottom
    f.planes[3] = r3 - r1;  // top
    f.planes[4] = r3 + r2;  // near
    f.planes[5] = r3 - r2;  // far
    // Unit normals turn the plane equation into a distance, which IntersectsSphere compares with a
    // radius.
    for (Vec4& p : f.planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p = p * (1.0f / len);
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
        // r is how far the box reaches along the normal. With d = -3 and r = 2 even the innermost
        // corner is outside, so the box is rejected.
        float r = b.extents.x * std::fabs(p.x) + b.extents.y * std::fabs(p.y) + b.extents.z * std::fabs(p.z);
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        if (d + r < 0) return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(Vec3 c, float radius) const {
    for (const Vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

}  // namespace tl

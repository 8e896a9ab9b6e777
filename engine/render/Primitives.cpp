/*
 * Builds each shape by filling a Builder with vertices, normals and UVs, then triangles, and
 * finishing through Done. Curved shapes and grids describe themselves as a function of (u, v) that
 * Surface samples; caps come from Disc, while boxes and quads place their corners directly.
 * Triangle fixes the winding from the normals, so a shape has to supply correct normals before its
 * triangles are added.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tl {

namespace {

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh->positions.size() - 1);
    }
    // Emits the triangle clockwise as seen from the side its normals face.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh->positions;
        const auto& n = mesh->normals;
        Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
        // The squared length is compared, so this drops triangles whose cross product is shorter
        // than 1e-7.
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (poles, apex)
        // A face pointing against the sum of its corner normals is wound the wrong way; swapping
        // two corners flips it.
        if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // A (cols+1) x (rows+1) grid of vertices from a surface function of (u, v) in [0, 1].
    void Surface(int cols, int rows, const std::function<void(float u, float v, Vec3& p, Vec3& n)>& fn) {
        uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                float u = static_cast<float>(i) / static_cast<float>(cols);
                float v = static_cast<float>(j) / static_cast<float>(rows);
                Vec3 p, n;
                fn(u, v, p, n);
                Vertex(p, n, {u, v});
            }
        // Rows are cols + 1 vertices long: with 24 columns, at(1, 2) is base + 51.
        auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // The cell's two triangles share the diagonal from (i, j + 1) to (i + 1, j).
                Triangle(at(i, j), at(i, j + 1), at(i + 1, j));
                Triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
            }
    }
    // A flat disc (fan) at height y facing `normalY` (+1 up, -1 down).
    void Disc(float radius, float y, float normalY, int segments) {
        Vec3 n{0, normalY, 0};
        uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(mesh->positions.size());
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
    }
    std::shared_ptr<Mesh> Done(const char* name) {
        mesh->name = name;
        // The arrays were filled directly, so the bounds are not known until this call.
        mesh->MarkChanged();
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        Vec3 t = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 s = Vec3::Cross(n, t);
        uint32_t v[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            // Corners are found on a cube reaching from -1 to 1, then scaled by the half size. For
            // the +X face s is +Z, so corner 0 is (1, -1, -1), or (0.5, -0.5, -0.5) in a unit box.
            Vec3 p = n + s * corners[k][0] + t * corners[k][1];
            v[k] = b.Vertex(Vec3::Scale(p, h), n, {(corners[k][0] + 1) * 0.5f, (corners[k][1] + 1) * 0.5f});
        }
        b.Triangle(v[0], v[1], v[2]);
        b.Triangle(v[0], v[2], v[3]);
    }
    return b.Done("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Rows climb from the bottom pole to the top one. A pole row is a ring of coincident points,
    // so each cell there loses one triangle: 24 by 16 gives 720 triangles, not 768.
    b.Surface(segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
        float phi = u * 2.0f * kPi, theta = v * kPi;
        n = {std::cos(phi) * std::sin(theta), -std::cos(theta), std::sin(phi) * std::sin(theta)};
        p = n * radius;
    });
    return b.Done("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments, bool caps) {
    Builder b;
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // One row of cells is enough, as the wall is straight; its normals stay horizontal and the
    // caps bring their own.
    b.Surface(segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi;
        n = {std::cos(a), 0, std::sin(a)};
        p = {n.x * radius, -h + v * height, n.z * radius};
    });
    if (caps) {
        b.Disc(radius, h, 1, segments);
        b.Disc(radius, -h, -1, segments);
    }
    return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments, bool cap) {
    Builder b;
    segments = std::max(segments, 3);
    // Tilts the side normal upwards so that it is perpendicular to the slant. Radius 0.5 and
    // height 1 give 0.5: the slant (-0.5, 1) dotted with (1, 0.5) is zero. The floor avoids
    // division by zero for a flat cone.
    float slope = radius / std::max(height, 1e-6f);
    b.Surface(segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi;
        n = Vec3{std::cos(a), slope, std::sin(a)}.normalized();
        // The top row shrinks to the apex, but each of its vertices keeps the normal of its own
        // direction.
        float r = radius * (1.0f - v);
        p = {std::cos(a) * r, v * height, std::sin(a) * r};
    });
    if (cap) b.Disc(radius, 0, -1, segments);
    return b.Done("Cone");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // For the defaults this is 1 - 0.5 = 0.5, which puts the poles at y = -1 and 1. A height below
    // twice the radius gives 0, and the result is a sphere taller than requested.
    float half = std::max(height * 0.5f - radius, 0.0f);  // half length of the straight part
    // One surface from the bottom pole to the top pole: two hemispheres joined by a band.
    int total = rings * 2 + 1;
    b.Surface(segments, total, [&](float u, float v, Vec3& p, Vec3& n) {
        float phi = u * 2.0f * kPi;
        // Recovers the whole row number from v; rounding matters because truncation could land one
        // row too low.
        int ring = static_cast<int>(std::lround(v * static_cast<float>(total)));
        float theta;
        float yOffset;
        // With 8 rings, rows 0 to 8 form the lower half and 9 to 17 the upper. Rows 8 and 9 are
        // both the equator, shifted down and up by half, and the cells between them are the
        // straight band.
        if (ring <= rings) {
            theta = static_cast<float>(ring) / static_cast<float>(rings) * kPi * 0.5f;
            yOffset = -half;
        } else {
            theta = kPi * 0.5f + static_cast<float>(ring - rings - 1) / static_cast<float>(rings) * kPi * 0.5f;
            yOffset = half;
        }
        n = {std::cos(phi) * std::sin(theta), -std::cos(theta), std::sin(phi) * std::sin(theta)};
        p = n * radius + Vec3{0, yOffset, 0};
    });
    return b.Done("Capsule");
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides) {
    Builder b;
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // u goes around the ring and v around the tube, with a repeated seam in both directions. The
    // defaults reach from 0.35 to 0.65 from the axis.
    b.Surface(segments, sides, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi, c = v * 2.0f * kPi;
        Vec3 ring{std::cos(a), 0, std::sin(a)};
        n = ring * std::cos(c) + Vec3{0, std::sin(c), 0};
        p = ring * radius + n * tube;
    });
    return b.Done("Torus");
}

std::shared_ptr<Mesh> Primitives::Plane(Vec2 size, int cellsX, int cellsZ) {
    Builder b;
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    b.Surface(cellsX, cellsZ, [&](float u, float v, Vec3& p, Vec3& n) {
        n = Vec3::up();
        // size.y is the extent along Z. The default 10 by 10 plane runs from -5 to 5 on both axes,
        // with 121 shared vertices.
        p = {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y};
    });
    return b.Done("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(Vec2 size) {
    Builder b;
    Vec3 n{0, 0, -1};
    uint32_t v0 = b.Vertex({-size.x * 0.5f, -size.y * 0.5f, 0}, n, {0, 0});
    uint32_t v1 = b.Vertex({size.x * 0.5f, -size.y * 0.5f, 0}, n, {1, 0});
    uint32_t v2 = b.Vertex({size.x * 0.5f, size.y * 0.5f, 0}, n, {1, 1});
    uint32_t v3 = b.Vertex({-size.x * 0.5f, size.y * 0.5f, 0}, n, {0, 1});
    // Already clockwise from the front: the edges (0, 1, 0) and (1, 1, 0) of a unit quad cross to
    // (0, 0, -1), matching n.
    b.Triangle(v0, v3, v2);
    b.Triangle(v0, v2, v1);
    return b.Done("Quad");
}

std::shared_ptr<Mesh> Primitives::Heightfield(const std::vector<float>& heights, int resX, int resZ, Vec2 size) {
    Builder b;
    // Bad dimensions or too few heights give an empty mesh, not null; surplus heights are ignored.
    if (resX < 2 || resZ < 2 || heights.size() < static_cast<size_t>(resX) * static_cast<size_t>(resZ))
        return b.Done("Heightfield");
    float dx = size.x / static_cast<float>(resX - 1), dz = size.y / static_cast<float>(resZ - 1);
    // Clamping lets the normal calculation ask for neighbours beyond the border without leaving
    // the array.
    auto h = [&](int i, int j) {
        i = std::clamp(i, 0, resX - 1);
        j = std::clamp(j, 0, resZ - 1);
        return heights[static_cast<size_t>(j) * static_cast<size_t>(resX) + static_cast<size_t>(i)];
    };
    b.Surface(resX - 1, resZ - 1, [&](float u, float v, Vec3& p, Vec3& n) {
        // Turns u and v back into sample indices, so each vertex takes a stored height with no
        // interpolation.
        int i = static_cast<int>(std::lround(u * static_cast<float>(resX - 1)));
        int j = static_cast<int>(std::lround(v * static_cast<float>(resZ - 1)));
        p = {static_cast<float>(i) * dx, h(i, j), static_cast<float>(j) * dz};
        // The slope comes from the neighbours on either side: inside the grid, heights 0 and 2
        // with dx = 1 give x = -1, leaning the normal away from the rise.
        n = Vec3{(h(i - 1, j) - h(i + 1, j)) / (2 * dx), 1.0f, (h(i, j - 1) - h(i, j + 1)) / (2 * dz)}.normalized();
    });
    return b.Done("Heightfield");
}

}  // namespace tl

/*
 * Keeps a mesh's arrays, bounds and version in step while its GPU handles stay its own. Edits end
 * by raising version_, which no longer matches the version recorded in gpu_ at the last upload.
 * Destruction only queues the handles, so a mesh may die without a current GL context.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GpuResources.h"

namespace tl {

Mesh::~Mesh() { ReleaseGpu(); }

// The copy starts at version 1 with an uploaded version of 0 and no handles. Sharing the handles
// would make both destructors queue them.
Mesh::Mesh(const Mesh& o)
    : name(o.name), positions(o.positions), normals(o.normals), uvs(o.uvs), colors(o.colors), indices(o.indices),
      dynamic(o.dynamic), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colors = o.colors;
    indices = o.indices;
    dynamic = o.dynamic;
    bounds_ = o.bounds_;
    // The target keeps its own buffers, which now hold the old contents.
    ++version_;
    return *this;
}

void Mesh::ReleaseGpu() {
    gpu::QueueDelete(gpu::HandleKind::VertexArray, gpu_.vao, gpu_.context);
    gpu::QueueDelete(gpu::HandleKind::Buffer, gpu_.vbo, gpu_.context);
    gpu::QueueDelete(gpu::HandleKind::Buffer, gpu_.ibo, gpu_.context);
    gpu_ = Gpu{};
}

void Mesh::MarkChanged() {
    // Raised before the early return, so emptying a mesh counts as a change too.
    ++version_;
    if (positions.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise triangles in a left-handed space: this cross product faces the viewer.
        Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the triangle's area, so larger triangles pull a
        // shared normal harder.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        // A vertex used by no triangle has a zero sum and gets the up vector instead.
        Vec3 u = n.normalized();
        n = u.sqrMagnitude() > 0 ? u : Vec3::up();
    }
    ++version_;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Color* tint) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const size_t n = other.positions.size();
    // Keep the optional arrays aligned with the positions when either side has them.
    bool wantNormals = !normals.empty() || !other.normals.empty();
    bool wantUvs = !uvs.empty() || !other.uvs.empty();
    bool wantColors = !colors.empty() || !other.colors.empty() || tint;
    // Fills the gap for vertices already here: adding a tinted mesh to 4 uncoloured vertices first
    // writes 4 whites.
    if (wantNormals && normals.size() < base) normals.resize(base, Vec3::up());
    if (wantUvs && uvs.size() < base) uvs.resize(base, Vec2());
    if (wantColors && colors.size() < base) colors.resize(base, Color::white());
    // The inverse transpose keeps normals perpendicular to the surface under non-uniform scale.
    Mat4 normalMatrix = m.Inverse().Transposed();
    for (size_t i = 0; i < n; ++i) {
        positions.push_back(m.MultiplyPoint3x4(other.positions[i]));
        if (wantNormals)
            normals.push_back(i < other.normals.size() ? normalMatrix.MultiplyVector(other.normals[i]).normalized()
                                                       : Vec3::up());
        if (wantUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2());
        if (wantColors) {
            Color c = i < other.colors.size() ? other.colors[i] : Color::white();
            colors.push_back(tint ? c * *tint : c);
        }
    }
    // Indices shift past the existing vertices: with base 4, index 2 becomes 6.
    for (uint32_t idx : other.indices) indices.push_back(base + idx);
    MarkChanged();
}

}  // namespace tl

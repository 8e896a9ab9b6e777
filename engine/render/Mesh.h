#pragma once
// Triangles on the CPU side; the renderer uploads them to the GPU when first drawn and again only after
// MarkChanged(). Winding: clockwise seen from the front, as the left-handed engine expects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace tl {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh();
    Mesh(const Mesh& other);             // copies the data, never the GPU buffers
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty: computed on upload
    std::vector<Vec2> uvs;       // empty: zeros
    std::vector<Color> colors;   // empty: white
    std::vector<uint32_t> indices;
    bool dynamic = false;        // changed often (lines, text): streamed rather than kept

    // Call after editing the arrays: recomputes the bounds and schedules a re-upload.
    void MarkChanged();
    void RecalculateNormals();   // smooth normals from the triangles
    void Clear();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Appends another mesh moved by a matrix (for building compound models).
    void Append(const Mesh& other, const Mat4& transform = Mat4::Identity(), const Color* tint = nullptr);

    // GPU side, managed by the renderer.
    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;    // version last uploaded
        uint64_t context = 0;    // the GL context the handles belong to
        size_t vboBytes = 0, iboBytes = 0;
        int indexCount = 0;
    };
    Gpu& gpu() const { return gpu_; }

private:
    void ReleaseGpu();
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable Gpu gpu_;
};

}  // namespace tl

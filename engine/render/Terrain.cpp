/*
 * Keeps a square grid of normalised heights and builds both the ground meshes and the answers to
 * height, normal and placement queries from it. New heights only mark the chunks dirty; the next
 * call to Chunks() rebuilds them, cutting the grid into squares and meshing each square once per
 * level of detail. Meshes and sampled heights are relative to the terrain's origin, so code that
 * wants a world point adds the transform's position. Enabled terrains sit in a list of the render
 * world, and the last entry is the active one.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace tl {

namespace {
// Cells, not vertices: a full chunk has 17 vertices a side at the finest level, and neighbouring
// chunks each hold their own copy of the shared edge.
constexpr int kChunkCells = 16;  // quads a side of one culling square
}

// A grid of the wrong size is logged and dropped, leaving the previous heights in place. Two
// samples a side is the least that makes a cell, and the later divisions by resolution - 1 depend
// on it.
void Terrain::SetHeights(int resolution, std::vector<float> h) {
    if (resolution < 2 || h.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution)) {
        Debug::LogError("terrain " + gameObject()->name + ": " + std::to_string(h.size()) +
                        " heights do not fill a grid of " + std::to_string(resolution) + " a side");
        return;
    }
    // NaN would slip through a clamp and spread into positions and normals, so non-finite heights
    // become 0.
    for (float& v : h) v = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    resolution_ = resolution;
    heights_ = std::move(h);
    dirty_ = true;
}

// Clamping lets callers ask one step past the border, as SampleHeight does at the far edge and
// BuildChunkMesh does for its normals.
float Terrain::GetHeight(int x, int z) const {
    if (resolution_ < 2) return 0;
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resolution_) + static_cast<size_t>(x)];
}

// Finds the cell under the point and blends its four corners, first along X, then along Z. With 5
// samples over 200 m, a point 75 m in gives gx = 1.5, halfway between samples 1 and 2. Points
// outside the terrain read the nearest border height.
float Terrain::SampleHeight(Vec3 world) const {
    if (resolution_ < 2 || size.x <= 0 || size.z <= 0) return 0;
    Vec3 o = transform()->position();
    float gx = Mathf::Clamp01((world.x - o.x) / size.x) * static_cast<float>(resolution_ - 1);
    float gz = Mathf::Clamp01((world.z - o.z) / size.z) * static_cast<float>(resolution_ - 1);
    int x0 = static_cast<int>(std::floor(gx)), z0 = static_cast<int>(std::floor(gz));
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    float a = Mathf::LerpUnclamped(GetHeight(x0, z0), GetHeight(x0 + 1, z0), fx);
    float b = Mathf::LerpUnclamped(GetHeight(x0, z0 + 1), GetHeight(x0 + 1, z0 + 1), fx);
    return Mathf::LerpUnclamped(a, b, fz) * size.y;
}

// Takes the slope from samples one cell to either side. With cells of 1 m, heights of 2 on the
// left and 4 on the right give x = -1 before normalising, so the normal leans away from the rise.
Vec3 Terrain::GetInterpolatedNormal(float u, float v) const {
    if (resolution_ < 2) return Vec3::up();
    float cellX = size.x / static_cast<float>(resolution_ - 1), cellZ = size.z / static_cast<float>(resolution_ - 1);
    Vec3 o = transform()->position();
    Vec3 p{o.x + u * size.x, 0, o.z + v * size.z};
    float hl = SampleHeight(p - Vec3(cellX, 0, 0)), hr = SampleHeight(p + Vec3(cellX, 0, 0));
    float hd = SampleHeight(p - Vec3(0, 0, cellZ)), hu = SampleHeight(p + Vec3(0, 0, cellZ));
    return Vec3{(hl - hr) / (2 * cellX), 1.0f, (hd - hu) / (2 * cellZ)}.normalized();
}

// The instance's own y is ignored. SampleHeight reads only x and z, so p.y can stay 0 until the
// ground height is known.
Vec3 Terrain::TreeWorldPosition(const TreeInstance& t) const {
    Vec3 o = transform()->position();
    Vec3 p{o.x + t.position.x * size.x, 0, o.z + t.position.z * size.z};
    p.y = o.y + SampleHeight(p);
    return p;
}

Vec3 Terrain::DetailWorldPosition(const DetailInstance& d) const {
    Vec3 o = transform()->position();
    Vec3 p{o.x + d.position.x * size.x, 0, o.z + d.position.z * size.z};
    p.y = o.y + SampleHeight(p);
    return p;
}

// The full box that the heights may fill, not a tight fit around the present ground.
Bounds Terrain::worldBounds() const {
    Vec3 o = transform()->position();
    return Bounds::FromMinMax(o, o + size);
}

// Null when there is no current engine or no terrain is enabled, so callers must check.
Terrain* Terrain::activeTerrain() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto& list = e->Global<RenderWorld>().terrains;
    return list.empty() ? nullptr : list.back();
}

// A rebuild replaces the entries behind the returned reference, so don't keep pointers to chunks
// across a change of the terrain.
const std::vector<Terrain::Chunk>& Terrain::Chunks() {
    if (dirty_) BuildChunks();
    return chunks_;
}

// The width of a full chunk: 65 samples over 200 m give 200 * 16 / 64 = 50 m. Chunks on the far
// edge can be narrower.
float Terrain::chunkWorldSize() const {
    return resolution_ > 1 ? size.x * static_cast<float>(kChunkCells) / static_cast<float>(resolution_ - 1) : size.x;
}

// Takes the height in metres above the origin and terrain-local x and z, so the patches move with
// the terrain. The order of blends matters: rock comes last and so covers steep sand as well as
// grass.
Color Terrain::GroundColor(float height, Vec3 n, float wx, float wz) const {
    // Grass varies in patches; sand near the water line; rock where the ground is steep.
    float patch = Mathf::PerlinNoise(wx * 0.05f + 11.3f, wz * 0.05f + 7.1f);
    Color c = Color::Lerp(colors.grass, colors.darkGrass, Mathf::SmoothStep(0.35f, 0.7f, patch));
    float sand = 1.0f - Mathf::SmoothStep(colors.sandHeight - 0.4f, colors.sandHeight + 0.4f, height);
    c = Color::Lerp(c, colors.sand, sand);
    float rock = 1.0f - Mathf::SmoothStep(colors.rockSlope - 0.08f, colors.rockSlope + 0.08f, n.y);
    return Color::Lerp(c, colors.rock, rock);
}

// Meshes nx by nz cells starting at cell (cx, cz), using every step-th sample. The surface
// vertices go in first, then the skirts add their lower vertices behind them.
std::shared_ptr<Mesh> Terrain::BuildChunkMesh(int cx, int cz, int nx, int nz, int step) const {
    const int cells = resolution_ - 1;
    const float dx = size.x / static_cast<float>(cells), dz = size.z / static_cast<float>(cells);
    auto mesh = std::make_shared<Mesh>("TerrainChunk");
    auto vertexAt = [&](int gx, int gz, float drop) {
        float h = GetHeight(gx, gz) * size.y;
        // Neighbours come from the whole grid, not just this chunk, so two chunks at the same step
        // get equal normals along their shared edge.
        Vec3 n = Vec3{(GetHeight(gx - step, gz) - GetHeight(gx + step, gz)) * size.y / (2 * dx * static_cast<float>(step)), 1.0f,
                      (GetHeight(gx, gz - step) - GetHeight(gx, gz + step)) * size.y / (2 * dz * static_cast<float>(step))}
                     .normalized();
        float x = static_cast<float>(gx) * dx, z = static_cast<float>(gz) * dz;
        mesh->positions.push_back({x, h - drop, z});
        mesh->normals.push_back(n);
        mesh->uvs.push_back({static_cast<float>(gx) / static_cast<float>(cells), static_cast<float>(gz) / static_cast<float>(cells)});
        mesh->colors.push_back(GroundColor(h, n, x, z));
        return static_cast<uint32_t>(mesh->positions.size() - 1);
    };
    // Steps across the chunk, the last one landing on its far edge even when the size is not a multiple.
    auto stops = [step](int n) {
        // For n = 10 and step = 4 this gives 0, 4, 8, 10; for n = 16 it gives 0, 4, 8, 12, 16 with
        // no repeat.
        std::vector<int> s;
        for (int i = 0; i < n; i += step) s.push_back(i);
        s.push_back(n);
        return s;
    };
    const std::vector<int> xs = stops(nx), zs = stops(nz);
    const int w = static_cast<int>(xs.size()), d = static_cast<int>(zs.size());
    for (int j = 0; j < d; ++j)
        for (int i = 0; i < w; ++i) vertexAt(cx + xs[static_cast<size_t>(i)], cz + zs[static_cast<size_t>(j)], 0);
    // Valid only because the surface vertices were pushed first, row by row, into an empty mesh.
    auto at = [w](int i, int j) { return static_cast<uint32_t>(j * w + i); };
    for (int j = 0; j + 1 < d; ++j)
        for (int i = 0; i + 1 < w; ++i) {
            // Clockwise seen from above (+Y).
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    // Skirts: a strip hanging down from each edge, so neighbours at another level of detail show no gaps.
    const float drop = 0.3f + size.y * 0.03f * static_cast<float>(step);
    // The drop grows with the step, as coarser levels stray further from the true ground: for
    // size.y = 30 it is 1.2 m at step 1 and 3.9 m at step 4.
    auto skirt = [&](int count, auto edge, Vec3 outward) {
        uint32_t prevTop = 0, prevLow = 0;
        for (int k = 0; k < count; ++k) {
            auto [i, j] = edge(k);
            uint32_t top = at(i, j);
            // The lowered vertex keeps the normal and colour of the ground above it, so the strip
            // blends in with the edge.
            uint32_t low = vertexAt(cx + xs[static_cast<size_t>(i)], cz + zs[static_cast<size_t>(j)], drop);
            if (k > 0) {
                // Face outwards: clockwise as seen from outside.
                Vec3 a = mesh->positions[prevTop], b = mesh->positions[top], c = mesh->positions[prevLow];
                // The edges run in the same index direction on opposite sides of the chunk, so one
                // fixed winding would face inwards on half of them; the cross product picks the
                // order for each quad.
                bool outwardOrder = Vec3::Dot(Vec3::Cross(c - a, b - a), outward) > 0;
                if (outwardOrder) {
                    mesh->indices.insert(mesh->indices.end(), {prevTop, prevLow, top});
                    mesh->indices.insert(mesh->indices.end(), {top, prevLow, low});
                } else {
                    mesh->indices.insert(mesh->indices.end(), {prevTop, top, prevLow});
                    mesh->indices.insert(mesh->indices.end(), {top, low, prevLow});
                }
            }
            prevTop = top;
            prevLow = low;
        }
    };
    skirt(w, [&](int k) { return std::pair{k, 0}; }, Vec3{0, 0, -1});
    skirt(w, [&](int k) { return std::pair{k, d - 1}; }, Vec3{0, 0, 1});
    skirt(d, [&](int k) { return std::pair{0, k}; }, Vec3{-1, 0, 0});
    skirt(d, [&](int k) { return std::pair{w - 1, k}; }, Vec3{1, 0, 0});
    mesh->MarkChanged();
    return mesh;
}

// The flag is cleared first, so a terrain without heights gets an empty list once rather than a
// rebuild at every call. A grid of 40 samples has 39 cells, split into 16, 16 and 7 along each
// axis.
void Terrain::BuildChunks() {
    dirty_ = false;
    chunks_.clear();
    if (resolution_ < 2) return;
    const int cells = resolution_ - 1;
    for (int cz = 0; cz < cells; cz += kChunkCells)
        for (int cx = 0; cx < cells; cx += kChunkCells) {
            int nx = std::min(kChunkCells, cells - cx), nz = std::min(kChunkCells, cells - cz);
            Chunk chunk;
            // The shift gives steps of 1, 2 and 4 cells.
            for (int lod = 0; lod < kLodCount; ++lod) chunk.lods[lod] = BuildChunkMesh(cx, cz, nx, nz, 1 << lod);
            chunk.localBounds = chunk.lods[0]->bounds();
            chunks_.push_back(std::move(chunk));
        }
}

// The list holds plain pointers, so the entry added here has to be taken out again in OnDisable.
void Terrain::OnEnable() { RenderWorld::Add(CurrentRenderWorld().terrains, this); }
void Terrain::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().terrains, this); }

}  // namespace tl

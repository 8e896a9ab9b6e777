#pragma once
// A height-field terrain: a square grid of normalised heights spanning `size` from the transform's
// position in +X and +Z (rotation and scale are ignored), coloured by height and slope, with trees and
// grass tufts drawn near the camera when the graphics settings allow.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tl {

struct TreeInstance {
    Vec3 position;            // x and z normalised over the terrain (0..1); y is taken from the terrain
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    Color color{0.16f, 0.36f, 0.16f, 1.0f};
};

struct DetailInstance {       // a grass tuft or reed clump
    Vec3 position;            // normalised like trees
    float size = 0.6f;        // metres tall
    Color color{0.35f, 0.55f, 0.2f, 1.0f};
};

struct TerrainColors {
    Color sand{0.76f, 0.7f, 0.5f, 1};
    Color grass{0.3f, 0.5f, 0.2f, 1};
    Color darkGrass{0.2f, 0.38f, 0.15f, 1};
    Color rock{0.45f, 0.42f, 0.4f, 1};
    float sandHeight = 1.0f;  // metres above the terrain's origin below which the ground is sand
    float rockSlope = 0.75f;  // normals flatter than this (y component) are rock
};

class Terrain : public Component {
public:
    Vec3 size{200, 30, 200};
    TerrainColors colors;
    std::shared_ptr<Material> material;  // optional: a texture and tint over the height colours

    // The graphics settings the game adjusts (metres, except the density and the switch).
    float basemapDistance = 1000.0f;      // beyond it (150 m at most) the ground loses its grain
    float detailObjectDistance = 80.0f;   // grass tufts within this
    float detailObjectDensity = 1.0f;     // fraction of grass tufts drawn
    float treeDistance = 2000.0f;         // no trees beyond this
    float treeBillboardDistance = 50.0f;  // trees beyond this are flat billboards
    bool drawTreesAndFoliage = true;

    std::vector<TreeInstance> trees;
    std::vector<DetailInstance> details;

    // Heights in 0..1 (times size.y), resolution x resolution values, row by row along +X, rows along +Z.
    void SetHeights(int resolution, std::vector<float> heights);
    int heightmapResolution() const { return resolution_; }
    const std::vector<float>& heights() const { return heights_; }
    float GetHeight(int x, int z) const;  // normalised, clamped to the grid

    // Height of the ground above the terrain's origin under a world point (bilinear).
    float SampleHeight(Vec3 world) const;
    Vec3 GetInterpolatedNormal(float u, float v) const;  // u, v normalised over the terrain
    Vec3 TreeWorldPosition(const TreeInstance& t) const;
    Vec3 DetailWorldPosition(const DetailInstance& d) const;
    Bounds worldBounds() const;

    static Terrain* activeTerrain();  // the last enabled terrain

    static constexpr int kLodCount = 3;  // every cell, every second, every fourth
    struct Chunk {
        std::shared_ptr<Mesh> lods[kLodCount];  // local to the terrain's origin; skirts hide the seams
        Bounds localBounds;
    };
    // The ground split into squares for culling and level of detail; rebuilt after the heights, size or
    // colours change (call MarkChanged after editing them directly).
    const std::vector<Chunk>& Chunks();
    float chunkWorldSize() const;  // metres along X of one chunk
    void MarkChanged() { dirty_ = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildChunks();
    std::shared_ptr<Mesh> BuildChunkMesh(int cx, int cz, int nx, int nz, int step) const;
    Color GroundColor(float height, Vec3 normal, float x, float z) const;
    int resolution_ = 0;
    std::vector<float> heights_;
    std::vector<Chunk> chunks_;
    bool dirty_ = true;
};

}  // namespace tl

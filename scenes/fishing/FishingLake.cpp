/*
 * Turns a location description into a playable lake: light, terrain, plants, water, snags, fish
 * zones and a level manager. Ground heights are sampled once into a grid that feeds both the
 * visible terrain and its collider, and the same height function decides where plants may stand
 * and how deep snags reach. The angler's start is then read from the finished terrain. Random
 * placement comes from seeded local generators, so a description gives the same layout each time.
 * In the description's 2D points, y is the world's z.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"
#include "fishing/FishZone.h"
#include "fishing/LevelManager.h"
#include "scenes/fishing/FishingSceneParts.h"
#include "scenes/fishing/MeshKit.h"
#include "scenes/fishing/ModelParts.h"

using namespace tl;

namespace {

// The terrain object alone is put on this layer, so a layer mask can pick out the ground without
// the water or the snags.
constexpr int kTerrainLayer = 8;

// The scene's own scatter, so the layout never takes numbers from the game's generator.
struct Scatter {
    uint32_t state;
    float Next() {
        // Relies on unsigned 32-bit wrap-around, so the state has to stay an unsigned type of that
        // width.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random in this kind of generator. The remaining 24 fit a
        // float exactly, so the result is at least 0 and below 1. From state 0 the first value is
        // 3960563 / 16777216, about 0.236.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

Color Rgb(int r, int g, int b) { return Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)); }

// A snag on the bottom: its trigger (tagged "Terain") reaches up to just under the surface, so the
// tackle drawn over it catches while a cast aimed at it still lands on the water.
void BuildSnag(const LocationDescription& d, const LocationSnag& s, int index, float bottom) {
    GameObject* snag = GameObject::Create("Snag " + std::to_string(index));
    snag->tag = "Terain";
    const float top = d.waterLevel - 0.05f;
    // The minimum keeps a usable box in the shallows, growing downwards since the top is fixed.
    // With water at 0 and the bottom at -2, the height is 1.95 and the centre lies at -1.025.
    const float height = std::max(top - bottom, 0.3f);
    snag->transform()->SetPosition({s.position.x, top - height * 0.5f, s.position.y});
    auto* box = snag->AddComponent<BoxCollider>();
    box->SetSize({s.size.x, height, s.size.y});
    box->SetIsTrigger(true);

    const std::string key = "Snag" + s.kind + std::to_string(index);
    // Seeded from the index and not from the lake's generator, so a snag's shape does not depend
    // on how many plants were placed.
    Scatter rng{static_cast<uint32_t>(index * 7919 + 17)};
    auto mesh = meshkit::Cached(key, [&] {
        meshkit::Kit kit(key);
        const Color wood = Rgb(70, 55, 40), weed = Rgb(60, 95, 40);
        // The object's origin is the middle of the trigger box, so the bottom lies half a height
        // below it.
        const float base = -height * 0.5f;
        if (s.kind == "stump") {
            kit.Add(*meshkit::Tube(height + 0.45f, 0.32f, 0.22f, 9), meshkit::At({0, base, 0}, {4, 0, -3}), wood);
            kit.Add(*meshkit::Tube(0.9f, 0.07f, 0.03f, 6), meshkit::At({0.1f, height * 0.5f + 0.2f, 0}, {0, 0, -50}), wood);
        } else if (s.kind == "branches") {
            for (int i = 0; i < 4; ++i) {
                const float a = rng.Next() * 360.0f, tilt = 25.0f + rng.Next() * 40.0f;
                kit.Add(*meshkit::Tube(height + 0.3f + rng.Next() * 0.5f, 0.08f, 0.02f, 6),
                        meshkit::At({(rng.Next() - 0.5f) * s.size.x, base, (rng.Next() - 0.5f) * s.size.y}, {tilt, a, 0}), wood);
            }
        } else {
            // Any other kind becomes weed: nine flat leaves 0.02 above the box's top, which is
            // 0.03 under the water surface.
            for (int i = 0; i < 9; ++i) {
                const Vec3 at{(rng.Next() - 0.5f) * s.size.x, height * 0.5f + 0.02f, (rng.Next() - 0.5f) * s.size.y};
                kit.Add(*meshkit::Flat({{0, 0}, {0.35f, 0.08f}, {0.5f, 0.0f}, {0.3f, -0.12f}}), meshkit::At(at, {90, rng.Next() * 360.0f, 0}), weed);
            }
        }
        return kit.Done();
    });
    ModelPart(*snag, "Look", mesh, {}, {}, meshkit::PaintedMaterial(0.05f, true));
}

}  // namespace

LakeParts BuildLake(const LocationDescription& d) {
    LakeParts parts;
    // Plants draw from this one sequence, so adding or removing a draw shifts everything placed
    // after it.
    Scatter rng{d.seed * 2654435761u + 1u};

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({48, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;

    // Ground: heights sampled from the description over a square grid.
    const int res = d.terrainResolution;
    // The terrain starts 1 m below the described water depth, leaving room for ground under the
    // lake bed. Stored heights are fractions of size.y above this base.
    const float base = d.waterLevel - d.waterDepth - 1.0f;
    const Vec3 size = d.terrainSize;
    const Vec3 corner{-size.x * 0.5f, base, -size.z * 0.5f};
    std::vector<float> heights(static_cast<size_t>(res * res));
    auto worldAt = [&](int x, int z) {
        // Dividing by res - 1 puts the first and last samples exactly on the terrain's edges. The
        // resolution must be at least 2.
        return Vec2{corner.x + size.x * static_cast<float>(x) / static_cast<float>(res - 1),
                    corner.z + size.z * static_cast<float>(z) / static_cast<float>(res - 1)};
    };
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            heights[static_cast<size_t>(z * res + x)] = Mathf::Clamp01((LocationGroundHeight(d, worldAt(x, z)) - base) / size.y);

    GameObject* terrainObject = GameObject::Create("Terrain");
    terrainObject->layer = kTerrainLayer;
    terrainObject->transform()->SetPosition(corner);
    auto* terrain = terrainObject->AddComponent<Terrain>();
    terrain->size = size;
    // Measured from the terrain's base, not from world zero, so sand ends 0.6 above the water
    // line.
    terrain->colors.sandHeight = d.waterLevel - base + 0.6f;
    terrain->treeBillboardDistance = 45.0f;
    terrain->treeDistance = 400.0f;
    terrain->detailObjectDistance = 40.0f;
    terrain->SetHeights(res, heights);
    auto data = std::make_shared<TerrainData>();
    data->resolution = res;
    data->size = size;
    data->heights = heights;
    terrainObject->AddComponent<TerrainCollider>()->SetTerrainData(data);
    parts.terrain = terrainObject;
    parts.ground = terrain;

    // Trees on dry ground away from the shore, grass tufts above the water line, reeds at the edge.
    auto normalised = [&](Vec2 p) { return Vec3{(p.x - corner.x) / size.x, 0, (p.y - corner.z) / size.z}; };
    auto randomPoint = [&] { return Vec2{corner.x + rng.Next() * size.x, corner.z + rng.Next() * size.z}; };
    // Unsuitable points are thrown away, so the tries are capped: 50 trees allow 1000 points. A
    // location with little dry ground ends up with fewer trees instead of looping forever.
    for (int i = 0; i < d.trees * 20 && static_cast<int>(terrain->trees.size()) < d.trees; ++i) {
        const Vec2 p = randomPoint();
        if (LocationLakeDistance(d, p) < 1.25f || Vec2::Distance(p, d.anglerPosition) < 6.0f) continue;
        if (LocationGroundHeight(d, p) < d.waterLevel + 1.0f) continue;
        TreeInstance t;
        t.position = normalised(p);
        t.heightScale = 0.8f + rng.Next() * 0.7f;
        t.widthScale = 0.8f + rng.Next() * 0.4f;
        t.color = Color::Lerp(Rgb(32, 72, 34), Rgb(60, 100, 40), rng.Next());
        terrain->trees.push_back(t);
    }
    for (int i = 0; i < d.grass * 10 && static_cast<int>(terrain->details.size()) < d.grass; ++i) {
        const Vec2 p = randomPoint();
        const float h = LocationGroundHeight(d, p) - d.waterLevel;
        if (h < 0.25f || h > 6.0f) continue;
        DetailInstance g;
        g.position = normalised(p);
        g.size = 0.35f + rng.Next() * 0.35f;
        g.color = Color::Lerp(Rgb(84, 128, 50), Rgb(120, 150, 64), rng.Next());
        terrain->details.push_back(g);
    }
    // Reeds share the details list with the grass, so they need their own counter. They also have
    // to come after the grass, whose loop stops on the size of that list.
    int reeds = 0;
    for (int i = 0; i < d.reeds * 200 && reeds < d.reeds; ++i) {
        const Vec2 p = randomPoint();
        const float h = LocationGroundHeight(d, p) - d.waterLevel;
        if (h < -0.5f || h > 0.15f || Vec2::Distance(p, d.anglerPosition) < 10.0f) continue;
        DetailInstance r;
        r.position = normalised(p);
        r.size = 1.2f + rng.Next() * 0.8f;
        r.color = Color::Lerp(Rgb(90, 110, 50), Rgb(130, 125, 70), rng.Next());
        terrain->details.push_back(r);
        ++reeds;
    }

    // The water: a surface to see and a thin solid slab to aim at and to stop the angler.
    GameObject* water = GameObject::Create("Water");
    // AddFishingEffects finds the water through this tag.
    water->tag = "Water";
    water->transform()->SetPosition({0, d.waterLevel, 0});
    auto* surface = water->AddComponent<WaterSurface>();
    surface->size = {size.x * 2.0f, size.z * 2.0f};
    auto* slab = water->AddComponent<BoxCollider>();
    slab->SetSize({size.x * 2.0f, 0.2f, size.z * 2.0f});
    // Half the thickness below the origin, so the slab's top is exactly at the water level.
    slab->SetCenter({0, -0.1f, 0});
    parts.water = water;

    int index = 0;
    for (const LocationSnag& s : d.snags) BuildSnag(d, s, index++, LocationGroundHeight(d, s.position));

    GameObject* levelObject = GameObject::Create("LevelManager");
    auto* level = levelObject->AddComponent<LevelManager>();
    for (const LocationFish& f : d.normalFish) level->normalFish.push_back({f.fishID, f.weight});
    index = 0;
    for (const LocationFishZone& z : d.fishZones) {
        GameObject* zone = GameObject::Create("FishZone " + std::to_string(index++));
        zone->transform()->SetPosition({z.position.x, d.waterLevel, z.position.y});
        // The radius is carried by the x and z scale, with the height left at 1.
        zone->transform()->SetLocalScale({z.radius, 1, z.radius});
        zone->AddComponent<FishZone>();
        FishZones entry;
        entry.zoneObject = zone;
        for (const LocationFish& f : z.fish) entry.fish.push_back({f.fishID, f.weight});
        level->fishZones.push_back(entry);
    }
    parts.levelManager = level;

    const Vec2 at = d.anglerPosition;
    // SampleHeight is relative to the terrain's base, so corner.y brings it back to world height.
    parts.anglerPosition = {at.x, terrain->SampleHeight({at.x, 0, at.y}) + corner.y, at.y};
    const Vec2 look = d.anglerLookAt - at;
    // With x passed first, heading 0 faces +z and 90 faces +x: a look of (1, 0) gives 90 degrees,
    // and (0, -5) gives 180.
    parts.anglerHeading = std::atan2(look.x, look.y) * kRad2Deg;
    return parts;
}

/*
 * Turns a table of looks into fish models: a row gives proportions, colours, markings and fin
 * shapes, and from it a body mesh and a tail mesh are built in units where the body is kLength
 * long and centred on z = 0. RegisterFishModels ties a catalogue entry to a prefab by its index;
 * the prefab's builder, BuildFish, uses that index to pick the row, name the cached meshes and set
 * the wag speed. The root scale then brings the model to game size. The tail stays a separate part
 * so that TailWag can swing it frame by frame.
 */
#include "scenes/fishing/FishModels.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "scenes/fishing/MeshKit.h"
#include "scenes/fishing/ModelParts.h"

using namespace tl;
using meshkit::At;
using meshkit::Kit;

namespace {

// Model units from the root of the tail to the snout, before the root scale. The tail fin reaches
// further back than this.
constexpr float kLength = 15.0f;

// Markings that BodyColor lays over the shading from back to belly; None leaves that shading as it
// is.
enum class Pattern { None, Bands, LightSpots, DarkSpots, Stripe, Scales, Mottled };
// Shape and place of the back fins. Tiny also brings a long fin under the belly.
enum class Dorsal { Normal, Rear, Spiny, Long, Sail, Tiny };
// Eel changes more than the outline of the tail: Profile takes another curve for it, and BodyMesh
// leaves out the anal and paired fins.
enum class Tail { Forked, Square, Round, Eel };

// kFish fills this by position, so moving a field or inserting one means changing the rows of the
// table too.
struct FishLook {
    float height;     // body height over length
    float thickness;  // body width over height
    Color back, side, belly, fins;
    Pattern pattern;
    Dorsal dorsal;
    Tail tail;
    int barbels;      // pairs
    // With 0.0125 the 15 unit body comes to about 0.19 before the weight factor.
    float sizeFactor; // root scale along x
};

// Channels run from 0 to 255; a value outside that range would wrap in the cast.
Color C(int r, int g, int b) { return Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)); }

// Row order is catalogue order, since BuildFish indexes this table with the position in game_fish.
// Insert or move a row and the species after it change their looks; BodyColor also singles out row
// 12 by number.
const FishLook kFish[] = {
    {0.28f, 0.45f, C(55, 75, 80), C(200, 205, 210), C(240, 240, 235), C(200, 60, 50), Pattern::None, Dorsal::Normal, Tail::Forked, 0, 0.0125f},       // roach
    {0.32f, 0.42f, C(90, 95, 50), C(215, 185, 110), C(240, 230, 200), C(220, 40, 30), Pattern::None, Dorsal::Normal, Tail::Forked, 0, 0.0125f},       // rudd
    {0.30f, 0.5f, C(60, 80, 40), C(170, 175, 80), C(235, 235, 220), C(235, 110, 40), Pattern::Bands, Dorsal::Spiny, Tail::Forked, 0, 0.011f},         // perch
    {0.42f, 0.5f, C(90, 70, 30), C(200, 160, 70), C(230, 205, 140), C(150, 100, 50), Pattern::None, Dorsal::Long, Tail::Square, 0, 0.011f},           // crucian
    {0.42f, 0.35f, C(70, 60, 40), C(175, 145, 90), C(220, 205, 175), C(80, 70, 60), Pattern::None, Dorsal::Normal, Tail::Forked, 0, 0.009f},          // bream
    {0.30f, 0.55f, C(40, 60, 30), C(95, 120, 60), C(190, 180, 110), C(45, 55, 35), Pattern::None, Dorsal::Normal, Tail::Round, 1, 0.009f},            // tench
    {0.25f, 0.55f, C(60, 60, 65), C(185, 180, 160), C(235, 230, 220), C(200, 90, 50), Pattern::Scales, Dorsal::Normal, Tail::Forked, 0, 0.009f},      // chub
    {0.28f, 0.5f, C(70, 80, 85), C(200, 195, 180), C(235, 235, 230), C(210, 100, 80), Pattern::None, Dorsal::Normal, Tail::Forked, 0, 0.009f},        // ide
    {0.24f, 0.5f, C(60, 80, 100), C(205, 210, 215), C(245, 245, 245), C(150, 150, 160), Pattern::None, Dorsal::Normal, Tail::Forked, 0, 0.008f},      // asp
    {0.22f, 0.6f, C(90, 85, 50), C(170, 150, 90), C(220, 210, 180), C(170, 100, 60), Pattern::None, Dorsal::Normal, Tail::Forked, 2, 0.008f},         // barbel
    {0.25f, 0.5f, C(70, 75, 85), C(175, 180, 185), C(230, 230, 230), C(130, 70, 120), Pattern::DarkSpots, Dorsal::Sail, Tail::Forked, 0, 0.011f},    // grayling
    {0.25f, 0.55f, C(90, 80, 40), C(190, 160, 90), C(235, 220, 180), C(140, 110, 60), Pattern::DarkSpots, Dorsal::Normal, Tail::Square, 0, 0.008f},  // brown trout
    {0.25f, 0.55f, C(70, 90, 60), C(200, 190, 170), C(240, 235, 230), C(150, 130, 110), Pattern::Stripe, Dorsal::Normal, Tail::Square, 0, 0.008f},   // rainbow trout
    {0.33f, 0.55f, C(80, 65, 30), C(190, 150, 60), C(230, 200, 140), C(130, 90, 50), Pattern::Scales, Dorsal::Long, Tail::Forked, 2, 0.007f},        // common carp
    {0.34f, 0.55f, C(85, 70, 35), C(185, 150, 80), C(230, 205, 150), C(120, 90, 60), Pattern::Mottled, Dorsal::Long, Tail::Forked, 2, 0.007f},       // mirror carp
    {0.20f, 0.55f, C(70, 80, 65), C(170, 175, 160), C(235, 235, 225), C(120, 120, 110), Pattern::Bands, Dorsal::Spiny, Tail::Forked, 0, 0.007f},     // zander
    {0.18f, 0.6f, C(45, 70, 35), C(110, 140, 70), C(230, 230, 200), C(120, 110, 60), Pattern::LightSpots, Dorsal::Rear, Tail::Forked, 0, 0.006f},    // pike
    {0.08f, 0.8f, C(50, 50, 30), C(110, 100, 50), C(220, 200, 120), C(80, 70, 40), Pattern::None, Dorsal::Long, Tail::Eel, 0, 0.008f},               // eel
    {0.15f, 0.8f, C(70, 60, 35), C(130, 115, 70), C(210, 200, 160), C(90, 80, 50), Pattern::Mottled, Dorsal::Long, Tail::Round, 1, 0.008f},          // burbot
    {0.16f, 0.85f, C(40, 40, 42), C(90, 90, 85), C(200, 200, 190), C(50, 50, 50), Pattern::Mottled, Dorsal::Tiny, Tail::Round, 3, 0.005f},           // wels
    {0.30f, 0.5f, C(60, 90, 40), C(150, 170, 90), C(230, 230, 200), C(90, 110, 60), Pattern::Stripe, Dorsal::Spiny, Tail::Square, 0, 0.008f},        // largemouth bass
    {0.21f, 0.55f, C(90, 85, 40), C(190, 170, 90), C(235, 230, 210), C(150, 130, 70), Pattern::Bands, Dorsal::Spiny, Tail::Forked, 0, 0.007f},       // walleye
    {0.18f, 0.75f, C(70, 80, 90), C(150, 160, 170), C(230, 230, 230), C(90, 95, 100), Pattern::DarkSpots, Dorsal::Normal, Tail::Forked, 2, 0.006f},  // channel catfish
    {0.22f, 0.6f, C(80, 85, 60), C(170, 170, 140), C(225, 225, 210), C(110, 110, 90), Pattern::Scales, Dorsal::Normal, Tail::Forked, 0, 0.006f},     // grass carp
    {0.30f, 0.55f, C(70, 75, 80), C(150, 150, 150), C(220, 220, 215), C(100, 100, 100), Pattern::Mottled, Dorsal::Normal, Tail::Forked, 0, 0.006f},  // bighead carp
    {0.35f, 0.45f, C(120, 100, 40), C(200, 170, 80), C(235, 220, 170), C(150, 120, 50), Pattern::Mottled, Dorsal::Spiny, Tail::Round, 0, 0.008f},    // mandarin fish
};

// Cheap value noise for mottling and spots (deterministic per species).
float Hash(float x, float y) {
    // The large factors scatter neighbouring cells, yet the same x and y give the same value, so a
    // species keeps its spots from one build to the next.
    float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    // Subtracting the floor rather than truncating keeps the result between 0 and 1 for negative h
    // too: -2.3 gives 0.7.
    return h - std::floor(h);
}

// Half the body height at `t` (0 tail, 1 snout), as a share of the largest.
float Profile(const FishLook& f, float t) {
    // An eel rises quickly over the first 8% from the tail, stays nearly even with its fullest
    // point at t = 0.625, where the sine peaks, and closes over the last 5% to the snout.
    if (f.tail == Tail::Eel) return t < 0.08f ? t / 0.08f * 0.6f : (t > 0.95f ? (1 - t) / 0.05f * 0.7f : 0.6f + 0.4f * std::sin(t * kPi * 0.8f));
    // Pairs of t and share. The search below takes the first key at or above t, so the keys must
    // stay sorted by t.
    const float keys[][2] = {{0, 0.2f}, {0.08f, 0.22f}, {0.2f, 0.45f}, {0.35f, 0.8f}, {0.55f, 1.0f}, {0.75f, 0.9f}, {0.88f, 0.65f}, {0.96f, 0.35f}, {1, 0}};
    for (size_t i = 1; i < std::size(keys); ++i)
        if (t <= keys[i][0]) {
            // Eases between the two keys so that the outline has no kinks at them. For t = 0.45,
            // between 0.35 and 0.55, u is 0.5, stays 0.5 after easing, and the share is 0.9.
            float u = (t - keys[i - 1][0]) / (keys[i][0] - keys[i - 1][0]);
            u = u * u * (3 - 2 * u);
            return keys[i - 1][1] + (keys[i][1] - keys[i - 1][1]) * u;
        }
    // A t above 1 falls out of the loop; the body has ended there.
    return 0;
}

// `t` runs from 0 at the tail to 1 at the snout; `up` is the height over the local half height,
// from -1 at the belly to 1 at the back. At up = 0.525 the upper blend is halfway from side to
// back.
Color BodyColor(const FishLook& f, int id, float t, float up) {
    // Back to belly by height, then the species' markings.
    Color c = up > 0.25f ? Color::Lerp(f.side, f.back, Mathf::InverseLerp(0.25f, 0.8f, up))
                         : Color::Lerp(f.belly, f.side, Mathf::InverseLerp(-0.7f, 0.1f, up));
    // Shifts the noise cells by species, so two fish with the same pattern do not share the same
    // spots.
    const float seed = static_cast<float>(id) * 3.7f;
    switch (f.pattern) {
        case Pattern::Bands:
            // The length is cut into sevenths and the first 35% of a seventh is dark: t = 0.3
            // gives 2.1, fraction 0.1, dark; t = 0.4 gives 2.8, fraction 0.8, plain. The limits on
            // t keep the head and tail root free.
            if (up > -0.2f && std::fmod(t * 7.0f, 1.0f) < 0.35f && t > 0.15f && t < 0.8f) c = c * 0.55f;
            break;
        case Pattern::LightSpots:
            // The floors make cells, 30 along the body, so a spot fills a whole cell; a threshold
            // of 0.6 picks roughly two cells in five.
            if (up > -0.3f && Hash(std::floor(t * 30), std::floor(up * 8) + seed) > 0.6f) c = Color::Lerp(c, C(220, 215, 160), 0.7f);
            break;
        case Pattern::DarkSpots:
            if (up > -0.1f && Hash(std::floor(t * 40), std::floor(up * 10) + seed) > 0.75f) c = c * 0.35f;
            break;
        case Pattern::Stripe:
            // The stripe covers heights from -0.07 to 0.17, just above the middle. Row 12 gets it
            // in pink, other striped species in a dark tone.
            if (std::fabs(up - 0.05f) < 0.12f && t > 0.1f && t < 0.85f) c = Color::Lerp(c, f.pattern == Pattern::Stripe && id == 12 ? C(230, 120, 140) : C(40, 50, 30), 0.7f);
            break;
        case Pattern::Scales:
            if (Hash(std::floor(t * 50), std::floor(up * 12) + seed) > 0.8f) c = c * 0.8f;
            break;
        case Pattern::Mottled:
            // The factor runs from 0.75 to 1.1, so patches come out lighter as well as darker.
            c = c * (0.75f + 0.35f * Hash(std::floor(t * 20), std::floor(up * 6) + seed));
            break;
        case Pattern::None: break;
    }
    if (t > 0.9f) c = c * 0.9f;  // the head a little darker
    // Whatever the scaling above did to alpha, the body stays opaque.
    c.a = 1;
    return c;
}

// The cache name holds the id but nothing of the look, so `f` must be the row that belongs to
// `id`.
std::shared_ptr<Mesh> BodyMesh(int id, const FishLook& f) {
    return meshkit::Cached("FishBody" + std::to_string(id), [&] {
        // For a height of 0.28 this is 0.28 * 15 / 2 = 2.1 units. Fins, eyes and barbels are sized
        // from it as well.
        const float halfH = f.height * kLength * 0.5f;
        std::vector<Vec2> profile;
        const int rows = 16;
        // Points are radius and distance from the tail. The points of radius 0 at the start and
        // end close the body.
        profile.push_back({0, 0});
        for (int i = 0; i <= rows; ++i) {
            float t = static_cast<float>(i) / rows;
            // Profile is 0 at the snout; the small floor keeps that ring from shrinking to a
            // point.
            profile.push_back({std::max(halfH * Profile(f, t), 0.001f), t * kLength});
        }
        profile.push_back({0, kLength});
        auto body = meshkit::Lathe(profile, 12);
        Kit kit("FishBody");
        // The lathe runs along +Y; turned, its +Y is the fish's +Z (snout) and its -Z the fish's up.
        const Mat4 m = Mat4::Scale({f.thickness, 1, 1}) * Mat4::Rotate(Quat::Euler(90, 0, 0)) * Mat4::Translate({0, -kLength * 0.5f, 0});
        // Colours are worked out in the lathe's own space, before `m`: p.y is the distance from
        // the tail and -p.z the height. `r` has the same floor as the rings, so the division never
        // meets zero.
        kit.Add(*body, m, [&](Vec3 p) {
            const float t = p.y / kLength;
            const float r = std::max(halfH * Profile(f, t), 0.001f);
            return BodyColor(f, id, t, -p.z / r);
        });
        // Eyes.
        const float eyeZ = kLength * 0.36f, eyeY = halfH * 0.22f;
        // The eye's z of 0.36 from the centre is t = 0.86, so the half width is taken there; 0.92
        // sinks the eye a little into the skin.
        const float eyeX = halfH * f.thickness * Profile(f, 0.86f) * 0.92f;
        // The fixed 0.08 keeps the eye from vanishing on slim fish: with a half height of 0.6 it
        // gives 0.176 instead of 0.096.
        const float eyeR = halfH * 0.16f + 0.08f;
        for (float s : {-1.0f, 1.0f}) {
            kit.Add(*Primitives::Sphere(eyeR, 8, 6), At({s * eyeX, eyeY, eyeZ}), C(215, 190, 90));
            // The pupil is centred half an eye radius further out and is 0.6 of it in size, so it
            // shows 0.1 of a radius beyond the eyeball.
            kit.Add(*Primitives::Sphere(eyeR * 0.6f, 8, 6), At({s * (eyeX + eyeR * 0.5f), eyeY, eyeZ}), C(10, 10, 10));
        }
        // Barbels from the mouth.
        for (int b = 0; b < f.barbels; ++b)
            for (float s : {-1.0f, 1.0f}) {
                // With three pairs the first is long, 5.25 units against 1.2 for the others.
                const float len = f.barbels >= 3 && b == 0 ? kLength * 0.35f : kLength * 0.08f;
                auto barbel = meshkit::Tube(len, 0.08f, 0.02f, 4);
                kit.Add(*barbel, At({s * halfH * 0.15f, -halfH * 0.1f * static_cast<float>(b), kLength * 0.47f},
                                    {-120.0f + 20.0f * static_cast<float>(b), s * 35.0f, 0}),
                        f.back);
            }
        // Fins: dorsal, anal, pelvic and pectoral pairs (flat, both sides visible).
        auto fin = [&](std::vector<Vec2> outline, Vec3 at, Vec3 euler) { kit.Add(*meshkit::Flat(outline), At(at, euler), f.fins); };
        // Back height at mid-length, about 0.97 of halfH. The fins placed from it start somewhat
        // lower, so that their roots are sunk into the back.
        const float topAt = [&](float t) { return halfH * Profile(f, t); }(0.5f);
        // In the outlines x runs towards the tail, because the yaw of 90 degrees turns it to -Z,
        // and y is up. The position given is the front end of the root.
        switch (f.dorsal) {
            case Dorsal::Normal:
                fin({{0, 0}, {kLength * 0.05f, halfH * 0.9f}, {kLength * 0.16f, halfH * 0.2f}, {kLength * 0.16f, 0}}, {0, topAt * 0.92f, kLength * 0.08f}, {0, 90, 0});
                break;
            case Dorsal::Rear:
                fin({{0, 0}, {kLength * 0.04f, halfH * 0.9f}, {kLength * 0.1f, halfH * 0.3f}, {kLength * 0.1f, 0}}, {0, halfH * 0.7f, -kLength * 0.22f}, {0, 90, 0});
                break;
            // Two fins in a row: the first runs from 0.17 to 0.03 of the length ahead of the
            // centre, the second starts at -0.02, which leaves a gap.
            case Dorsal::Spiny:
                fin({{0, 0}, {kLength * 0.03f, halfH * 1.1f}, {kLength * 0.09f, halfH * 0.9f}, {kLength * 0.14f, halfH * 0.3f}, {kLength * 0.14f, 0}},
                    {0, topAt * 0.92f, kLength * 0.17f}, {0, 90, 0});
                fin({{0, 0}, {kLength * 0.03f, halfH * 0.7f}, {kLength * 0.12f, halfH * 0.5f}, {kLength * 0.13f, 0}}, {0, topAt * 0.85f, -kLength * 0.02f}, {0, 90, 0});
                break;
            // The base points with negative y carry the root down where the back falls away
            // towards the tail.
            case Dorsal::Long:
                fin({{0, 0}, {kLength * 0.03f, halfH * 0.6f}, {kLength * 0.35f, halfH * 0.3f}, {kLength * 0.36f, -halfH * 0.15f}, {0, -halfH * 0.1f}},
                    {0, topAt * 0.8f, kLength * 0.18f}, {0, 90, 0});
                break;
            case Dorsal::Sail:
                fin({{0, 0}, {kLength * 0.03f, halfH * 1.4f}, {kLength * 0.22f, halfH * 1.0f}, {kLength * 0.24f, -halfH * 0.1f}, {0, -halfH * 0.1f}},
                    {0, topAt * 0.85f, kLength * 0.14f}, {0, 90, 0});
                break;
            case Dorsal::Tiny:
                fin({{0, 0}, {kLength * 0.02f, halfH * 0.4f}, {kLength * 0.05f, 0}}, {0, topAt * 0.9f, kLength * 0.2f}, {0, 90, 0});
                fin({{0, 0}, {kLength * 0.05f, -halfH * 0.3f}, {kLength * 0.45f, -halfH * 0.25f}, {kLength * 0.5f, 0}}, {0, -topAt * 0.7f, kLength * 0.05f}, {0, 90, 0});
                break;
        }
        if (f.tail != Tail::Eel) {
            fin({{0, 0}, {kLength * 0.04f, -halfH * 0.55f}, {kLength * 0.1f, -halfH * 0.3f}, {kLength * 0.1f, 0}}, {0, -halfH * 0.45f, -kLength * 0.2f}, {0, 90, 0});
            // `s` mirrors the position and the angles, so a fin on the left is the reflection of
            // the one on the right.
            for (float s : {-1.0f, 1.0f}) {
                fin({{0, 0}, {kLength * 0.1f, -halfH * 0.25f}, {kLength * 0.07f, -halfH * 0.05f}},
                    {s * halfH * f.thickness * 0.8f, -halfH * 0.3f, kLength * 0.25f}, {0, 90 + s * 25.0f, s * 20.0f});
                fin({{0, 0}, {kLength * 0.07f, -halfH * 0.25f}, {kLength * 0.05f, 0}},
                    {s * halfH * f.thickness * 0.5f, -halfH * 0.8f, kLength * 0.02f}, {0, 90 + s * 15.0f, s * 30.0f});
            }
        }
        return kit.Done();
    });
}

// Modelled about its own root, at x = 0 of the outline, so that turning the part swings the fin
// from where it joins the body.
std::shared_ptr<Mesh> TailMesh(int id, const FishLook& f) {
    return meshkit::Cached("FishTail" + std::to_string(id), [&] {
        const float halfH = f.height * kLength * 0.5f;
        // Half height of the body close to its end, so the fin's root matches the body there. The
        // eel outline goes by `span` instead.
        const float stalk = halfH * Profile(f, 0.02f);
        std::vector<Vec2> outline;
        const float span = f.tail == Tail::Eel ? halfH * 1.2f : halfH * 1.25f;
        const float len = f.tail == Tail::Eel ? kLength * 0.08f : kLength * 0.2f;
        switch (f.tail) {
            case Tail::Forked: outline = {{0, stalk}, {len, span}, {len * 0.6f, 0}, {len, -span}, {0, -stalk}}; break;
            case Tail::Square: outline = {{0, stalk}, {len * 0.9f, span * 0.8f}, {len, 0}, {len * 0.9f, -span * 0.8f}, {0, -stalk}}; break;
            case Tail::Round: outline = {{0, stalk}, {len * 0.6f, span * 0.75f}, {len, span * 0.3f}, {len, -span * 0.3f}, {len * 0.6f, -span * 0.75f}, {0, -stalk}}; break;
            case Tail::Eel: outline = {{0, span * 0.5f}, {len, span * 0.2f}, {len, -span * 0.2f}, {0, -span * 0.5f}}; break;
        }
        Kit kit("FishTail");
        kit.Add(*meshkit::Flat(outline), At({}, {0, 90, 0}), f.fins);
        return kit.Done();
    });
}

// The id must not be negative. Ids past the table start again at row 0, so 26 looks like 0 but
// still has its own mesh names.
void BuildFish(GameObject& root, int id) {
    const FishLook& f = kFish[static_cast<size_t>(id) % std::size(kFish)];
    const float s = f.sizeFactor;
    root.transform()->SetLocalScale({s, s, s});
    ModelPart(root, "Body", BodyMesh(id, f), {}, {}, meshkit::PaintedMaterial(0.35f, false));
    // The extra 0.1 pushes the fin's root into the body, which covers the joint while the tail
    // swings.
    GameObject* tail = ModelPart(root, "Tail", TailMesh(id, f), {0, 0, -kLength * 0.5f + 0.1f}, {}, meshkit::PaintedMaterial(0.1f, false));
    auto* wag = root.AddComponent<TailWag>();
    wag->tail = tail->transform();
    // Gives 1.2 to 1.5 beats a second by species, so a mixed group does not wag in step.
    wag->hertz = 1.2f + 0.05f * static_cast<float>(id % 7);
}

}  // namespace

void TailWag::Update() {
    if (!tail) return;
    // `hertz` full turns a second: at 1.2 and a frame of 1/60 s the phase grows by about 0.126.
    phase_ += Time::deltaTime() * hertz * 2.0f * kPi;
    // Keeps the phase small, so that it does not lose precision over a long session. Taking off a
    // whole turn leaves the sine unchanged.
    if (phase_ > 2.0f * kPi) phase_ -= 2.0f * kPi;
    // Sets the three angles at once, so another rotation given to the tail is overwritten here.
    tail->SetLocalEulerAngles({0, degrees * std::sin(phase_), 0});
}

void RegisterFishModels(const Catalogue& c) {
    for (size_t i = 0; i < c.game_fish.size(); ++i) {
        const std::string& path = c.game_fish[i].Model;
        // A species without a model is skipped but still counts in the index, so the later ones
        // keep their rows.
        if (path.empty()) continue;
        // Captures the index rather than the catalogue, so the builder does not depend on the
        // catalogue still being there when it runs.
        Resources::AddPrefab(path, Prefab{path, [i](GameObject& root) { BuildFish(root, static_cast<int>(i)); }});
    }
}

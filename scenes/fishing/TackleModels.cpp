/*
 * Builds the rods, reels, floats, hooks, baits and lures from simple shapes and registers a
 * builder for each under its catalogue path. RegisterTackleResources only stores closures; the
 * geometry is made when a closure is run with a root object. A builder then adds a collider, child
 * parts and, where the item has behaviour, its component with references to those parts. Meshes
 * are cached under names that hold the item's id, so a second copy of an item reuses them. Looks
 * come from small tables, picked by id or, for lures, by their order among the lures.
 */
#include "scenes/fishing/TackleModels.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "fishing/FloatScript.h"
#include "fishing/Lure.h"
#include "fishing/Real.h"
#include "fishing/Rod.h"
#include "fishing/RodBend.h"
#include "scenes/fishing/MeshKit.h"
#include "scenes/fishing/ModelParts.h"

using namespace tl;
using meshkit::At;
using meshkit::Kit;

namespace {

// The first bone carries 0.6 m of handle and the other six share the rest of the length equally.
constexpr int kRodBones = 7;        // butt (handle), five bending sections, tip
// The model's origin is the hand, so the butt lies at z = -0.35 and the tip at the rod's length
// less 0.35.
constexpr float kHandleBehind = 0.35f;  // metres of butt behind the hand

// Each value must lie in 0 to 255, because the cast keeps only the low eight bits: 300 would
// become 44.
Color Rgb(int r, int g, int b) { return Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)); }

// ---------------------------------------------------------------- rods

const RodShape kRods[] = {
    {3.0f, 0.013f, 0.0035f, Rgb(196, 164, 96), Rgb(150, 112, 60), Rgb(90, 60, 30), 0, 0.16f},   // bamboo cane
    {3.6f, 0.012f, 0.0025f, Rgb(40, 70, 48), Rgb(30, 30, 30), Rgb(200, 180, 80), 6, 0.17f},    // telescopic
    {3.9f, 0.011f, 0.0020f, Rgb(34, 34, 38), Rgb(170, 130, 80), Rgb(180, 30, 30), 8, 0.18f},   // match
    {2.4f, 0.010f, 0.0022f, Rgb(30, 60, 120), Rgb(170, 130, 80), Rgb(220, 220, 230), 6, 0.15f}, // spinning
    {3.6f, 0.013f, 0.0030f, Rgb(25, 25, 25), Rgb(40, 40, 40), Rgb(200, 40, 40), 7, 0.16f},     // feeder
    {3.6f, 0.015f, 0.0035f, Rgb(50, 60, 40), Rgb(35, 35, 35), Rgb(120, 130, 90), 6, 0.13f},    // carp
    {2.7f, 0.014f, 0.0032f, Rgb(70, 74, 82), Rgb(30, 30, 30), Rgb(230, 170, 40), 6, 0.12f},    // heavy spinning
    {3.0f, 0.018f, 0.0045f, Rgb(200, 90, 20), Rgb(30, 30, 30), Rgb(30, 30, 30), 6, 0.10f},     // catfish
};

// The reel's crank hand is made with these two colours.
const Color kSkin = Rgb(224, 172, 140);
const Color kSleeve = Rgb(60, 80, 60);

}  // namespace

RodShape RodShapeFor(int rodId) {
    const int n = static_cast<int>(std::size(kRods));
    // The second modulo brings negative ids into range. With eight rows, id 9 gives row 1, and id
    // -1 gives -1, then 7, the last row.
    return kRods[((rodId % n) + n) % n];
}

namespace {

// The rod's bones run along their local -X (so RodBend's rotations bend the blank down and sideways);
// the first bone turns that axis to the model's +Z.
void BuildRod(GameObject& root, int id) {
    const RodShape s = RodShapeFor(id);
    const float blankLength = s.length - 0.6f;              // beyond the handle bone
    // A 3.9 m rod leaves 3.3 m beyond the handle, so each of its six sections is 0.55 m long.
    const float sectionLength = blankLength / static_cast<float>(kRodBones - 1);
    auto radiusAt = [&](float along) {                      // metres from the butt
        float t = Mathf::Clamp01(along / s.length);
        // The power of 0.8 makes the blank thin faster near the butt than an even taper would.
        // Halfway along, t is about 0.57, so a rod going from 11 mm to 2 mm in radius is already
        // down to about 5.8 mm.
        return Mathf::Lerp(s.buttRadius, s.tipRadius, std::pow(t, 0.8f));
    };
    auto* rod = root.AddComponent<Rod>();
    auto* bend = root.AddComponent<RodBend>();
    bend->bend_factor = s.bendFactor;
    // The box covers the rod from butt to tip: for 3.9 m its centre is at z = 1.6 and it reaches
    // from -0.35 to 3.55.
    ModelBox(root, {0.08f, 0.08f, s.length}, {0, 0, s.length * 0.5f - kHandleBehind});

    // Handle bone: butt cap, grip, reel seat, the first stretch of blank.
    const std::string key = "Rod" + std::to_string(id);
    // Cached runs the function before it returns, if at all, so capturing the local shape and
    // radiusAt by reference is enough.
    auto handleMesh = meshkit::Cached(key + "Handle", [&] {
        Kit kit(key + "Handle");
        auto grip = meshkit::Tube(0.52f, s.buttRadius * 2.1f, s.buttRadius * 1.7f, 12);
        kit.Add(*grip, At({0, 0, 0}, {0, 0, 90}), s.handle);  // +Y to -X
        auto cap = Primitives::Sphere(s.buttRadius * 2.2f, 10, 6);
        kit.Add(*cap, At({0, 0, 0}), Rgb(30, 30, 30));
        // Rod 0 has no seat drawn, though the ReelContainer point below is made for it as well.
        // The seat spans 5 cm either side of the hand.
        if (id != 0) {
            auto seat = meshkit::Tube(0.1f, s.buttRadius * 1.9f, s.buttRadius * 1.9f, 12);
            kit.Add(*seat, At({-kHandleBehind + 0.05f, 0, 0}, {0, 0, 90}), Rgb(70, 70, 76));
        }
        // This stretch must end with the radius at 0.6 m, since the first section starts with that
        // same radius and the joint would otherwise show a step.
        auto blank = meshkit::Tube(0.6f, radiusAt(0.0f), radiusAt(0.6f), 10);
        kit.Add(*blank, At({0, 0, 0}, {0, 0, 90}), s.blank);
        return kit.Done();
    });
    GameObject* bone = ModelPart(root, "Bone0", handleMesh, {0, 0, -kHandleBehind}, {0, 90, 0});
    // The bones are added from butt to tip, so Bones[0] is the handle and each later entry is a
    // child of the one before.
    bend->Bones.push_back(bone->transform());
    // The point lies 0.45 m from the butt, which is 0.1 m ahead of the hand. Its -90 degree turn
    // undoes the bone's 90, so a reel placed here has its +Z along the rod again.
    GameObject* reelSeat = ModelPoint(*bone, "ReelContainer", {-kHandleBehind - 0.1f, -s.buttRadius * 1.9f, 0}, {0, -90, 0});
    rod->reelContainer = reelSeat;
    rod->rod_line_lenght = 1.22f;

    GameObject* parent = bone;
    float along = 0.6f;
    for (int i = 1; i < kRodBones; ++i) {
        // Each section starts with the radius at which the last one ended, because `along` grows
        // by exactly one section per turn of the loop.
        const float r0 = radiusAt(along), r1 = radiusAt(along + sectionLength);
        const std::string sec = key + "Sec" + std::to_string(i);
        auto mesh = meshkit::Cached(sec, [&] {
            Kit kit(sec);
            auto blank = meshkit::Tube(sectionLength, r0, r1, 8);
            kit.Add(*blank, At({0, 0, 0}, {0, 0, 90}), s.blank);
            // There are six sections, so a count of 6 or more puts a guide on each of them, and 0
            // leaves the rod bare.
            if (i <= s.rings) {
                // A guide under the blank: a wrap, a short foot and the ring itself.
                const float ring = Mathf::Lerp(0.014f, 0.004f, static_cast<float>(i) / static_cast<float>(kRodBones));
                auto wrap = meshkit::Tube(0.03f, r0 * 1.25f, r0 * 1.25f, 8);
                kit.Add(*wrap, At({-0.01f, 0, 0}, {0, 0, 90}), s.wraps);
                auto foot = Primitives::Box({0.004f, ring * 1.4f, 0.003f});
                // The foot is 1.4 rings tall and centred 0.7 rings below the blank, so its top
                // meets the blank's underside. The hoop's centre is 2.2 rings down, which puts its
                // upper edge inside the foot.
                kit.Add(*foot, At({-0.025f, -r0 - ring * 0.7f, 0}), Rgb(200, 200, 205));
                auto hoop = Primitives::Torus(ring, ring * 0.18f, 12, 5);
                kit.Add(*hoop, At({-0.025f, -r0 - ring * 2.2f, 0}, {0, 0, 90}), Rgb(210, 210, 215));
            }
            // The last section carries the tip ring at its far end, the same place as the
            // LinePoint made after the loop.
            if (i == kRodBones - 1) {
                auto top = Primitives::Torus(r1 * 1.6f, r1 * 0.5f, 10, 5);
                kit.Add(*top, At({-sectionLength, 0, 0}, {0, 0, 90}), s.wraps);
            }
            return kit.Done();
        });
        // A bone sits at the far end of its parent. That is 0.6 m out for the first section,
        // because the handle bone is longer than a section.
        bone = ModelPart(*parent, "Bone" + std::to_string(i), mesh, i == 1 ? Vec3{-0.6f, 0, 0} : Vec3{-sectionLength, 0, 0});
        bend->Bones.push_back(bone->transform());
        parent = bone;
        along += sectionLength;
    }
    // `parent` is now the last bone, so both points follow the whole bend of the rod. They are
    // told apart by their tags, not only by name.
    GameObject* tip = ModelPoint(*parent, "LinePoint", {-sectionLength, 0, 0});
    tip->tag = "LinePoint";
    GameObject* attach = ModelPoint(*parent, "Attach", {-sectionLength * 0.8f, 0, 0});
    attach->tag = "AttachLinePoint";
}

// ---------------------------------------------------------------- reels

struct ReelLook {
    float size;   // overall scale, 1 = a 3000 reel
    Color body;
    Color spool;
    Color accent;
};
const ReelLook kReels[] = {
    {0.9f, Rgb(60, 60, 64), Rgb(150, 150, 155), Rgb(30, 30, 30)},
    {0.8f, Rgb(200, 200, 205), Rgb(220, 120, 40), Rgb(40, 40, 40)},
    {1.0f, Rgb(30, 30, 34), Rgb(190, 160, 70), Rgb(180, 30, 30)},
    {1.1f, Rgb(40, 70, 120), Rgb(170, 170, 175), Rgb(30, 30, 30)},
    {1.25f, Rgb(40, 60, 40), Rgb(150, 150, 150), Rgb(220, 180, 60)},
    {1.4f, Rgb(180, 180, 186), Rgb(60, 60, 66), Rgb(200, 60, 30)},
};

// In the reel seat's frame: +Z along the rod towards the tip, the reel hanging below (-Y).
void BuildReel(GameObject& root, int id) {
    // Six looks repeat over the ids, so reel 7 looks like reel 1 but caches its meshes under its
    // own name.
    const ReelLook& look = kReels[static_cast<size_t>(id) % std::size(kReels)];
    // Lengths are multiplied by k once. A part built at a scaled size, such as the body's sphere,
    // must not have k in its matrix scale as well, or it would grow by k squared.
    const float k = look.size;
    const std::string key = "Reel" + std::to_string(id);
    ModelBox(root, Vec3{0.08f, 0.12f, 0.12f} * k, Vec3{0, -0.07f, 0.02f} * k);
    auto* real = root.AddComponent<Real>();
    auto bodyMesh = meshkit::Cached(key + "Body", [&] {
        Kit kit(key + "Body");
        kit.Add(*Primitives::Box(Vec3{0.012f, 0.055f, 0.03f} * k), At(Vec3{0, -0.03f, 0} * k), look.body);
        kit.Add(*Primitives::Box(Vec3{0.02f, 0.006f, 0.07f} * k), At(Vec3{0, -0.002f, 0} * k), look.body);
        kit.Add(*Primitives::Sphere(0.032f * k, 12, 8), At(Vec3{0, -0.075f, -0.01f} * k, {}, {0.8f, 1, 1.1f}), look.body);
        auto stem = meshkit::Tube(0.04f * k, 0.006f * k, 0.006f * k, 8);
        kit.Add(*stem, At(Vec3{0, -0.075f, 0.005f} * k, {90, 0, 0}), look.accent);
        return kit.Done();
    });
    ModelPart(root, "Body", bodyMesh);
    // The rotor and spool turn about the rod's axis; the spool carries the line's material.
    GameObject* rotor = ModelPoint(root, "Rotor", Vec3{0, -0.075f, 0.04f} * k);
    auto rotorMesh = meshkit::Cached(key + "Rotor", [&] {
        Kit kit(key + "Rotor");
        // The profile starts on the axis and ends on a rim, so the cup is closed at its base and
        // open at the other end. The 90 degree turn points that opening towards the rod's tip.
        auto cup = meshkit::Lathe({{0.0f, 0.0f}, {0.03f * k, 0.0f}, {0.033f * k, 0.02f * k}, {0.031f * k, 0.024f * k}}, 14);
        kit.Add(*cup, At({}, {90, 0, 0}), look.body);
        auto bail = meshkit::Arc(0.036f * k, 0.0015f * k, 180, 10, 4);
        kit.Add(*bail, At(Vec3{0, 0, 0.035f} * k, {0, 90, 0}), Rgb(210, 210, 215));
        return kit.Done();
    });
    ModelPart(*rotor, "RotorCup", rotorMesh);
    auto spoolRim = meshkit::Cached(key + "Spool", [&] {
        Kit kit(key + "Spool");
        auto rim = meshkit::Tube(0.006f * k, 0.034f * k, 0.034f * k, 16);
        // One rim mesh is used twice. Before scaling, the rims start at z = 0.024 and 0.052, and
        // the line fills the space from 0.028 to 0.052 with a smaller radius, 0.029 against 0.034,
        // so that the rims stand out around it.
        kit.Add(*rim, At(Vec3{0, 0, 0.052f} * k, {90, 0, 0}), look.spool);
        kit.Add(*rim, At(Vec3{0, 0, 0.024f} * k, {90, 0, 0}), look.spool);
        return kit.Done();
    });
    ModelPart(root, "SpoolRim", spoolRim, Vec3{0, -0.075f, 0.0f} * k);
    auto lineMesh = meshkit::Cached(key + "Line", [&] { return meshkit::Tube(0.024f * k, 0.029f * k, 0.029f * k, 16); });
    // A new material is made for each reel, outside the cache, so changing the line's look on one
    // reel leaves the others alone. The painted material could not be used this way, as many parts
    // share it.
    auto lineMaterial = Material::Make(Rgb(230, 230, 220));
    GameObject* spool = ModelPart(root, "LineSzpula", lineMesh, Vec3{0, -0.075f, 0.028f} * k, {90, 0, 0}, lineMaterial);
    real->LineSzpula = spool;

    // The crank on the left of the reel turns about the reel's sideways axis.
    GameObject* crank = ModelPoint(root, "Crank", Vec3{-0.03f, -0.075f, -0.01f} * k, {0, -90, 0});
    auto crankMesh = meshkit::Cached(key + "Crank", [&] {
        Kit kit(key + "Crank");
        auto arm = Primitives::Box(Vec3{0.006f, 0.06f, 0.008f} * k);
        kit.Add(*arm, At(Vec3{0, -0.03f, 0.012f} * k), look.accent);
        auto axle = meshkit::Tube(0.014f * k, 0.005f * k, 0.005f * k, 8);
        kit.Add(*axle, At({}, {90, 0, 0}), look.accent);
        auto knob = Primitives::Capsule(0.008f * k, 0.028f * k, 8, 3);
        kit.Add(*knob, At(Vec3{0, -0.06f, 0.026f} * k, {90, 0, 0}), look.spool);
        return kit.Done();
    });
    ModelPart(*crank, "Handle", crankMesh);
    // The hand is a child of the crank, level with the knob, so it goes round with the handle.
    GameObject* hand = ModelPart(*crank, "LeftHand", HandMesh(true, kSkin, kSleeve), Vec3{0.0f, -0.06f, 0.05f} * k, {0, 0, 90});
    real->leftHandObject = hand;
    real->spinners.push_back({rotor->transform(), {0, 0, 1}});
    // The axis is the same as the rotor's, yet the crank turns about the reel's sideways axis
    // because its frame was turned above.
    real->spinners.push_back({crank->transform(), {0, 0, 1}});
}

// ---------------------------------------------------------------- floats

struct FloatLook {
    float bodyRadius;
    float bodyHeight;  // below the water line
    float antenna;     // above it
    Color body;
    Color band;
    Color tip;
    bool glow;
};
// Float ids pick a row by remainder, so the order of the rows decides which float gets which look.
const FloatLook kFloats[] = {
    {0.006f, 0.09f, 0.07f, Rgb(235, 230, 215), Rgb(40, 40, 40), Rgb(230, 40, 30), false},   // quill
    {0.010f, 0.08f, 0.10f, Rgb(60, 110, 60), Rgb(240, 240, 240), Rgb(255, 120, 0), false},  // waggler
    {0.009f, 0.10f, 0.06f, Rgb(30, 30, 30), Rgb(240, 240, 240), Rgb(230, 30, 30), false},   // stick
    {0.016f, 0.09f, 0.07f, Rgb(200, 170, 60), Rgb(30, 30, 30), Rgb(255, 220, 0), false},    // slider
    {0.024f, 0.07f, 0.06f, Rgb(90, 150, 200), Rgb(240, 240, 240), Rgb(255, 110, 0), false}, // carp controller
    {0.011f, 0.09f, 0.08f, Rgb(40, 40, 40), Rgb(240, 240, 240), Rgb(120, 255, 100), true},  // night light
};

void BuildFloat(GameObject& root, int id) {
    // With six rows, float 8 uses row 2.
    const FloatLook& f = kFloats[static_cast<size_t>(id) % std::size(kFloats)];
    const std::string key = "Float" + std::to_string(id);
    root.AddComponent<FloatScript>();
    // The origin is the water line, so the box reaches from -bodyHeight to +antenna. For 0.08
    // below and 0.10 above, it is 0.18 tall with its centre at 0.01.
    ModelBox(root, {f.bodyRadius * 2.5f, f.bodyHeight + f.antenna, f.bodyRadius * 2.5f}, {0, (f.antenna - f.bodyHeight) * 0.5f, 0});
    auto mesh = meshkit::Cached(key, [&] {
        const float r = f.bodyRadius, h = f.bodyHeight, a = f.antenna;
        // A painted teardrop: stem at the bottom, the body's widest part low, tapering into the antenna.
        auto body = meshkit::Lathe({{0, -h - 0.02f}, {r * 0.18f, -h - 0.02f}, {r * 0.2f, -h}, {r * 0.75f, -h * 0.85f},
                                    {r, -h * 0.6f}, {r * 0.85f, -h * 0.3f}, {r * 0.45f, -0.005f}, {r * 0.32f, 0.01f},
                                    {r * 0.28f, a * 0.95f}, {r * 0.15f, a}, {0, a}},
                                   12);
        Kit kit(key);
        // The matrix is the identity, so p.y is the height above the water line in metres.
        kit.Add(*body, Mat4::Identity(), [&](Vec3 p) {
            if (p.y > a * 0.55f) return f.tip;
            if (p.y > a * 0.35f) return f.band;
            if (p.y > -0.01f) return f.tip;
            return f.body;
        });
        return kit.Done();
    });
    ModelPart(root, "Body", mesh);
    if (f.glow) {
        // The glowing bead has a material of its own, since the painted one is shared and giving
        // it emission would light up other models.
        auto light = Material::Make(f.tip, false);
        light->emission = f.tip;
        ModelPart(root, "Light", Primitives::Sphere(f.bodyRadius * 0.45f, 8, 6), {0, f.antenna + 0.004f, 0}, {}, light);
    }
}

// ---------------------------------------------------------------- hooks

void BuildHook(GameObject& root, int id, int size) {
    // Hook numbers run the wrong way: a No. 1 is big, a No. 16 small.
    const float shank = Mathf::Lerp(0.032f, 0.009f, Mathf::InverseLerp(1.0f, 16.0f, static_cast<float>(size)));
    // The wire's radius follows the shank: a No. 1 has a 32 mm shank and 1.6 mm wire, a No. 16 has
    // 9 mm and 0.45 mm.
    const float wire = shank * 0.05f;
    // The size is not part of the name, which works because each hook id is registered with a
    // single size.
    const std::string key = "Hook" + std::to_string(id);
    ModelBox(root, {shank * 0.6f, shank * 1.3f, shank * 0.2f}, {0, -shank * 0.6f, 0});
    const Color metal = id % 2 ? Rgb(150, 110, 60) : Rgb(185, 190, 198);
    auto mesh = meshkit::Cached(key, [&] {
        Kit kit(key);
        // The eye is at the origin, so the hook hangs down from the point where it is tied.
        kit.Add(*Primitives::Torus(wire * 2.2f, wire * 0.6f, 10, 4), At({0, 0, 0}, {0, 0, 90}), metal);
        kit.Add(*meshkit::Tube(shank, wire, wire, 6), At({0, -shank, 0}), metal);
        // Turned by 180 degrees, the arc starts at x = 0, exactly at the foot of the shank. From
        // there it passes under and up the other side, 20 degrees past a half circle, to where the
        // point is set.
        kit.Add(*meshkit::Arc(shank * 0.28f, wire, 200, 10, 5), At({shank * 0.28f, -shank, 0}, {0, 0, 180}), metal);
        kit.Add(*Primitives::Cone(wire * 1.1f, shank * 0.3f, 6), At({shank * 0.56f, -shank * 0.95f, 0}, {0, 0, 8}), metal);
        return kit.Done();
    });
    ModelPart(root, "Wire", mesh);
}

// ---------------------------------------------------------------- baits and lures

// Hangs below the hook: the bait's origin is where the hook holds it.
void BuildBait(GameObject& root, int id) {
    const std::string key = "Bait" + std::to_string(id);
    ModelBox(root, {0.03f, 0.04f, 0.03f}, {0, -0.02f, 0});
    auto mesh = meshkit::Cached(key, [&] {
        Kit kit(key);
        auto ball = Primitives::Sphere(0.5f, 10, 8);
        // The id is the position in the whole bait list, lures included, so reordering the
        // catalogue changes which shape a bait gets. Ids without a case become pellets.
        switch (id) {
            case 0: {  // earthworm: a wriggle of segments
                auto seg = Primitives::Capsule(0.5f, 1.0f, 8, 3);
                // The seven pieces hang 8 mm apart, from 0 down to -48 mm. Sines and cosines of
                // the index stand in for chance, so the worm has the same shape each time.
                for (int i = 0; i < 7; ++i) {
                    float t = static_cast<float>(i);
                    Vec3 p{0.006f * std::sin(t * 1.3f), -0.008f * t, 0.005f * std::cos(t * 0.9f)};
                    kit.Add(*seg, At(p, {25.0f * std::sin(t), 0, 30.0f * std::cos(t * 1.1f)}, {0.0045f, 0.012f, 0.0045f}),
                            Color::Lerp(Rgb(190, 80, 90), Rgb(150, 60, 70), t / 7));
                }
                break;
            }
            case 1:  // maggots
                // The grubs sit at x = -4, 0 and 4 mm and lean by -30, 0 and 30 degrees, which
                // spreads them like a fan.
                for (int i = 0; i < 3; ++i)
                    kit.Add(*ball, At({0.004f * static_cast<float>(i - 1), -0.006f - 0.002f * static_cast<float>(i % 2), 0},
                                      {0, 0, 30.0f * static_cast<float>(i - 1)}, {0.0035f, 0.009f, 0.0035f}),
                            Rgb(240, 228, 200));
                break;
            // The ball is 16 mm across and its centre is 8 mm down, so its top touches the hook
            // point.
            case 2: kit.Add(*ball, At({0, -0.008f, 0}, {}, Vec3::one() * 0.016f), Rgb(225, 205, 160)); break;  // dough
            case 3:  // sweetcorn
                // Grains 6 mm tall are set 6 mm apart, so each touches the next.
                for (int i = 0; i < 3; ++i)
                    kit.Add(*ball, At({0, -0.005f - 0.006f * static_cast<float>(i), 0}, {}, {0.008f, 0.006f, 0.007f}), Rgb(250, 210, 40));
                break;
            case 4: kit.Add(*ball, At({0, -0.011f, 0}, {}, Vec3::one() * 0.02f), Rgb(220, 90, 40)); break;  // boilie
            case 5: {  // live bait: a small silver fish
                kit.Add(*ball, At({0, -0.02f, 0}, {}, {0.008f, 0.04f, 0.014f}), Rgb(190, 195, 200));
                kit.Add(*meshkit::Flat({{0, 0}, {0.008f, 0.012f}, {-0.008f, 0.012f}}), At({0, -0.058f, 0}, {0, 90, 180}), Rgb(150, 150, 155));
                break;
            }
            default:  // pellet
                kit.Add(*meshkit::Tube(0.012f, 0.007f, 0.007f, 10), At({0, -0.012f, 0}), Rgb(90, 60, 40));
                break;
        }
        return kit.Done();
    });
    ModelPart(root, "Bait", mesh);
}

struct LureLook {
    float length;
    Color a, b;
};
const LureLook kLures[] = {
    {0.05f, Rgb(210, 210, 215), Rgb(230, 180, 40)},   // spinner
    {0.06f, Rgb(215, 215, 220), Rgb(200, 30, 30)},    // spoon
    {0.09f, Rgb(90, 170, 60), Rgb(250, 200, 30)},     // wobbler
    {0.08f, Rgb(240, 240, 235), Rgb(60, 60, 60)},     // soft jig
    {0.15f, Rgb(70, 110, 90), Rgb(220, 220, 215)},    // swimbait
};

// A lure swims along +Z; lureChild moves up and down inside the model with its depth.
void BuildLure(GameObject& root, int id, int kind) {
    // Kinds beyond the table take its last row, matching the switch below, where they fall to the
    // default shape.
    const LureLook& look = kLures[static_cast<size_t>(std::clamp(kind, 0, 4))];
    // Shapes are given as fractions of L, so changing a lure's length in the table scales its
    // whole model and its box.
    const float L = look.length;
    const std::string key = "Lure" + std::to_string(id);
    root.tag = "Lure";
    ModelBox(root, {L * 0.4f, L * 0.4f, L}, {0, 0, 0});
    auto mesh = meshkit::Cached(key, [&] {
        Kit kit(key);
        auto ball = Primitives::Sphere(0.5f, 12, 8);
        const Color metal = Rgb(200, 200, 205);
        // Three bent wires share one place and are turned 120 degrees apart, which makes the
        // three-pointed hook.
        auto treble = [&](Vec3 at) {
            for (int i = 0; i < 3; ++i)
                kit.Add(*meshkit::Arc(L * 0.06f, L * 0.005f, 200, 8, 4), At(at, {0, 120.0f * static_cast<float>(i), -90}), metal);
        };
        switch (kind) {
            case 0:  // spinner: shaft, body, blade
                // The shaft is turned from +Y to +Z and starts at -L/2, so it runs the full length
                // through the origin, with the treble at its tail end.
                kit.Add(*meshkit::Tube(L, L * 0.01f, L * 0.01f, 5), At({0, 0, -L * 0.5f}, {90, 0, 0}), metal);
                kit.Add(*ball, At({0, 0, -L * 0.1f}, {}, {L * 0.14f, L * 0.14f, L * 0.35f}), look.b);
                kit.Add(*meshkit::Flat({{0, 0}, {L * 0.16f, L * 0.2f}, {0, L * 0.5f}, {-L * 0.16f, L * 0.2f}}),
                        At({L * 0.05f, 0, L * 0.1f}, {90, 0, 20}), look.a);
                treble({0, 0, -L * 0.5f});
                break;
            case 1:  // spoon: a dished oval
                kit.Add(*ball, At({0, 0, 0}, {}, {L * 0.4f, L * 0.08f, L}), [&](Vec3 p) { return p.y > 0 ? look.a : look.b; });
                treble({0, 0, -L * 0.55f});
                break;
            case 2:  // wobbler: fish-shaped plug with a diving lip
                // The tests use the unscaled sphere, which is one unit long, so they hold for any
                // L. Below p.y = 0.1 the pattern repeats each quarter of the length: p.z = -0.2
                // gives a remainder of 0.05 and is dark, while -0.1 gives 0.15 and takes look.b.
                kit.Add(*ball, At({0, 0, 0}, {}, {L * 0.22f, L * 0.28f, L}),
                        [&](Vec3 p) { return p.y > 0.1f ? look.a : (std::fmod(p.z + 0.5f, 0.25f) < 0.1f ? Rgb(30, 30, 30) : look.b); });
                kit.Add(*meshkit::Flat({{-L * 0.1f, 0}, {L * 0.1f, 0}, {L * 0.12f, L * 0.22f}, {-L * 0.12f, L * 0.22f}}),
                        At({0, -L * 0.05f, L * 0.48f}, {60, 0, 0}), Color{0.85f, 0.9f, 0.95f, 1});
                kit.Add(*Primitives::Sphere(L * 0.04f, 6, 4), At({L * 0.1f, L * 0.05f, L * 0.32f}), Rgb(20, 20, 20));
                kit.Add(*Primitives::Sphere(L * 0.04f, 6, 4), At({-L * 0.1f, L * 0.05f, L * 0.32f}), Rgb(20, 20, 20));
                treble({0, -L * 0.14f, L * 0.1f});
                treble({0, -L * 0.1f, -L * 0.45f});
                break;
            case 3:  // soft jig: lead head and a curly-tailed grub
                kit.Add(*ball, At({0, 0, L * 0.4f}, {}, Vec3::one() * L * 0.2f), look.b);
                // The grub starts at 0.32 L, inside the head, and runs back 0.6 L to -0.28 L,
                // where the tail is joined on.
                kit.Add(*meshkit::Tube(L * 0.6f, L * 0.07f, L * 0.04f, 8), At({0, 0, L * 0.32f}, {-90, 0, 0}), look.a);
                kit.Add(*meshkit::Flat({{0, 0}, {L * 0.15f, -L * 0.1f}, {L * 0.2f, -L * 0.25f}, {0, -L * 0.15f}}),
                        At({0, 0, -L * 0.28f}, {0, 90, 0}), look.a);
                break;
            default: {  // swimbait: a soft fish
                kit.Add(*ball, At({0, 0, 0}, {}, {L * 0.16f, L * 0.26f, L * 0.8f}),
                        [&](Vec3 p) { return p.y > 0.05f ? look.a : look.b; });
                kit.Add(*meshkit::Flat({{0, 0}, {L * 0.12f, L * 0.16f}, {-L * 0.12f, L * 0.16f}}), At({0, 0, -L * 0.42f}, {0, 90, 90}), look.a);
                kit.Add(*Primitives::Sphere(L * 0.03f, 6, 4), At({L * 0.07f, L * 0.04f, L * 0.3f}), Rgb(250, 220, 40));
                kit.Add(*Primitives::Sphere(L * 0.03f, 6, 4), At({-L * 0.07f, L * 0.04f, L * 0.3f}), Rgb(250, 220, 40));
                treble({0, -L * 0.12f, 0});
                break;
            }
        }
        return kit.Done();
    });
    GameObject* child = ModelPart(root, "LureBody", mesh);
    auto* lure = root.AddComponent<Lure>();
    // Both fields refer to the one drawn child, so moving or animating it leaves the root, with
    // the collider and the Lure component, where it is.
    lure->lureChild = child;
    lure->lureAnimator = child;
    // The kind is used unclamped here: kind 0 gives an upper limit of 0.005, kind 2 gives 0.009,
    // and a kind past 4 goes on rising though its look does not change.
    lure->lureTakeRegion = {-0.02f, 0.005f + 0.002f * static_cast<float>(kind)};
    // It sinks 2 cm a second at rest; a steady turn of the reel with the rod held up brings it back.
    lure->lureWeightGravityDown = 0.02f;
    lure->lureWeightGravityUp = 2.0f + 0.5f * static_cast<float>(kind);
}

void AddPrefab(const std::string& path, std::function<void(GameObject&)> build) {
    // An item without a model path is skipped, so it has no prefab to create.
    if (path.empty()) return;
    // The path is copied into the prefab, but the builder is moved, as it is not needed here
    // again.
    Resources::AddPrefab(path, Prefab{path, std::move(build)});
}

std::shared_ptr<Material> LineMaterial(int id) {
    static const Color colors[] = {Rgb(235, 235, 225), Rgb(220, 225, 215), Rgb(200, 220, 200), Rgb(235, 200, 205),
                                   Rgb(60, 140, 60), Rgb(230, 200, 40), Rgb(200, 60, 40)};
    auto m = Material::Make(colors[static_cast<size_t>(id) % std::size(colors)], false);
    m->name = "Line" + std::to_string(id);
    return m;
}

}  // namespace

void RegisterTackleResources(const Catalogue& c) {
    // The builders run later, so they capture the index by value and hold no reference to the
    // catalogue or its entries.
    for (size_t i = 0; i < c.game_rods.size(); ++i)
        AddPrefab(c.game_rods[i].Model, [i](GameObject& root) { BuildRod(root, static_cast<int>(i)); });
    for (size_t i = 0; i < c.game_reels.size(); ++i)
        AddPrefab(c.game_reels[i].Model, [i](GameObject& root) { BuildReel(root, static_cast<int>(i)); });
    for (size_t i = 0; i < c.game_floats.size(); ++i)
        AddPrefab(c.game_floats[i].Model, [i](GameObject& root) { BuildFloat(root, static_cast<int>(i)); });
    for (size_t i = 0; i < c.game_hooks.size(); ++i) {
        // The size is copied out now for the same reason: the stored builder must not depend on
        // the catalogue still being there.
        const int size = c.game_hooks[i].size;
        AddPrefab(c.game_hooks[i].Model, [i, size](GameObject& root) { BuildHook(root, static_cast<int>(i), size); });
    }
    // Counts only the spinning baits, so the first of them is kind 0 wherever it stands in the
    // list. The count goes up as the closure is made, before AddPrefab checks the path, so a lure
    // without a model still uses up a kind.
    int lures = 0;
    for (size_t i = 0; i < c.game_baits.size(); ++i) {
        if (c.game_baits[i].isSpinningMethod)
            AddPrefab(c.game_baits[i].Model, [i, kind = lures++](GameObject& root) { BuildLure(root, static_cast<int>(i), kind); });
        else
            AddPrefab(c.game_baits[i].Model, [i](GameObject& root) { BuildBait(root, static_cast<int>(i)); });
    }
    // Lines have no model of their own; they are registered as materials under their path, and
    // entries with an empty path are left out.
    for (size_t i = 0; i < c.game_lines.size(); ++i)
        if (!c.game_lines[i].Material_line.empty())
            Resources::Add<Material>(c.game_lines[i].Material_line, LineMaterial(static_cast<int>(i)));
}

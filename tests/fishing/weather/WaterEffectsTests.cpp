// Splashes, rings, the fighting fish's surface mark, rain ripples and the small scene components, on
// a slab of water at y = 0 stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "fishing/FishManager.h"
#include "fishing/FishScene.h"
#include "fishing/FishWaterFX.h"
#include "fishing/FishingScript.h"
#include "fishing/LookAtObject.h"
#include "fishing/RainShower.h"
#include "fishing/RotateToCamera.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SplashFx.h"
#include "fishing/WaterFishEffect.h"
#include "fishing/WaterFxWave.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// The rig builds its splash template from these two values and the particle test multiplies the
// same ones, so either can change without breaking the expected results.
constexpr float kSplashSize = 0.07f;   // the test splash's particle size at scale 1
constexpr float kSplashSpeed = 2.4f;

// Silent mono audio: 24000 zero samples at 8000 a second. The length matters to the tests that
// check `isPlaying`, since a very short clip could end before the check.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(24000), 1, 8000);  // 3 s
}

// With the default size and centre the slab's top lies at -0.1 + 0.2 / 2 = 0, so the water's
// surface is y = 0. The "Water" tag is what the mark finds the object by.
GameObject* MakeWater(Vec3 size = {40, 0.2f, 40}, Vec3 centre = {0, -0.1f, 0}) {
    GameObject* water = GameObject::Create("Water");
    water->tag = "Water";
    auto* slab = water->AddComponent<BoxCollider>();
    slab->SetSize(size);
    slab->SetCenter(centre);
    return water;
}

Camera* MakeCamera(Vec3 at) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(at);
    return cam->AddComponent<Camera>();
}

// The water with the controller's ring and splash templates and the sound player's splash clips.
struct SplashRig {
    explicit SplashRig(TestWorld& world) {
        Audio::Install(world.engine(), AudioOutput::Silent);
        water = MakeWater();
        GameObject* angler = GameObject::Create("Player");
        fishing = angler->AddComponent<FishingScript>();
        // The script and the sound player further down are disabled so that their own updates stay
        // out of the tests. Their methods and fields still work, and that is all the splash code
        // is given here.
        fishing->SetEnabled(false);
        // A prefab is a name and a function that fills the new root object. This one leaves the
        // ring component at its defaults, which is where the plain ring in the WaterRing test gets
        // its size of 2.
        fishing->waterWaveFx = std::make_shared<Prefab>(Prefab{"Ring", [](GameObject& root) { root.AddComponent<WaterFxWave>(); }});
        fishing->waterFishFx = std::make_shared<Prefab>(Prefab{"Splash", [](GameObject& root) {
                                                                   auto* ps = root.AddComponent<ParticleSystem>();
                                                                   ps->startSize = kSplashSize;
                                                                   ps->startSpeed = kSplashSpeed;
                                                                   ps->shapeRadius = 0.1f;
                                                                   ps->looping = false;
                                                                   ps->emissionRate = 0;
                                                                   // The system does not loop and has an emission rate
                                                                   // of 0, so this burst of 20 at time 0 is the only
                                                                   // source of particles.
                                                                   ps->bursts.push_back({0.0f, 20});
                                                                   // Added last, once the particle system it scales is
                                                                   // complete.
                                                                   root.AddComponent<SplashFx>();
                                                               }});
        GameObject* holder = GameObject::Create("LurePointContainer");
        splashSource = holder->AddComponent<AudioSource>();
        // Kept silent at the start, so that a playing source later proves that a splash set it
        // off.
        splashSource->playOnAwake = false;
        fishing->lurePointContainer = holder;
        sounds = angler->AddComponent<SoundPlayer>();
        sounds->SetEnabled(false);
        sounds->fishingScript = fishing;
        // The order matters: an object's splash is expected to play index 1, "object".
        sounds->Clips = {Clip("tackle"), Clip("object")};
    }

    // A falling object: a small trigger on a kinematic body, `scale` along every axis.
    FishWaterFX* Faller(Vec3 at, float scale) {
        GameObject* go = GameObject::Create("Faller");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({scale, scale, scale});
        auto* body = go->AddComponent<Rigidbody>();
        // Kinematic and without gravity, so the object moves only when MoveTo sets its position.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* sphere = go->AddComponent<SphereCollider>();
        // Dividing by the scale cancels it out, so the trigger has a radius of 0.1 m in the world
        // at scale 0.03 as well as at 8. All cases then touch the water at the same height, and
        // only the scale read by the effect differs.
        sphere->SetRadius(0.1f / scale);
        sphere->SetIsTrigger(true);
        auto* fx = go->AddComponent<FishWaterFX>();
        fx->fishingScript = fishing;
        fx->soundPlayer = sounds;
        return fx;
    }

    // Moves the object to height y in steps of 0.1 m a frame.
    void MoveTo(TestWorld& world, Transform* t, float y) {
        while (std::abs(t->position().y - y) > 1e-4f) {
            Vec3 p = t->position();
            p.y = Mathf::MoveTowards(p.y, y, 0.1f);
            t->SetPosition(p);
            world.Step();
        }
        world.Step(2);
    }

    // Both counts cover the objects alive at the moment, not those made so far, so they fall back
    // to 0 when the effects expire.
    static size_t Rings() { return GameObject::FindObjectsOfType<WaterFxWave>().size(); }
    static size_t Splashes() { return GameObject::FindObjectsOfType<SplashFx>().size(); }

    GameObject* water = nullptr;
    FishingScript* fishing = nullptr;
    SoundPlayer* sounds = nullptr;
    AudioSource* splashSource = nullptr;
};

// ---- splashes ----

TEST(Splash, AnObjectGoingIntoTheWaterMakesARingASplashAndTheSplashSound) {
    struct Case {
        float scale;
        float ring;  // ring size and sound pitch
    };
    // One case for each of the three ring sizes. The sound's pitch is expected to equal the ring's
    // size, so a single number serves both checks.
    for (const Case c : {Case{0.03f, 1.0f}, Case{3.0f, 1.5f}, Case{8.0f, 2.5f}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        TestWorld world;
        SplashRig rig(world);
        FishWaterFX* fx = rig.Faller({3, 1.5f, 4}, c.scale);
        // Lets the object settle into the world before checking that being in the air alone makes
        // nothing.
        world.Step(2);
        ASSERT_EQ(SplashRig::Rings(), 0u) << "nothing while in the air";
        rig.MoveTo(world, fx->transform(), -1.0f);

        auto rings = GameObject::FindObjectsOfType<WaterFxWave>();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_FLOAT_EQ(rings[0]->max_size, c.ring);
        EXPECT_FLOAT_EQ(rings[0]->transform()->localScale().x, c.ring);
        EXPECT_NEAR(rings[0]->transform()->position().x, 3.0f, 1e-4f);
        EXPECT_NEAR(rings[0]->transform()->position().y, 0.01f, 1e-4f) << "on the surface";
        EXPECT_NEAR(rings[0]->transform()->position().z, 4.0f, 1e-4f);

        auto splashes = GameObject::FindObjectsOfType<SplashFx>();
        ASSERT_EQ(splashes.size(), 1u);
        const Transform* s = splashes[0]->transform();
        // The splash's scale may lie anywhere between 20 and 60 times the object's scale, plus 1,
        // so the test checks the bounds and not a value. For scale 3 that is 61 to 181; for 0.03
        // it is 1.6 to 2.8.
        EXPECT_GE(s->localScale().x, c.scale * 20.0f + 1.0f - 1e-3f);
        EXPECT_LE(s->localScale().x, c.scale * 60.0f + 1.0f + 1e-3f);
        EXPECT_FLOAT_EQ(s->localScale().y, s->localScale().x) << "uniform";
        EXPECT_NEAR(s->position().y, 0.0f, 1e-4f) << "at the water's height, not where the trigger touched";
        EXPECT_NEAR(s->position().x, 3.0f, 1e-4f);

        // The sound has to come from the source on the lure point container; the falling object
        // has none of its own.
        ASSERT_NE(rig.splashSource->clip, nullptr);
        EXPECT_EQ(rig.splashSource->clip->name, "object") << "clip 1";
        EXPECT_FLOAT_EQ(rig.splashSource->pitch, c.ring);
        EXPECT_TRUE(rig.splashSource->isPlaying());
    }
}

TEST(Splash, OnlyEnteringTheWaterSplashesAndEachEntryAgain) {
    TestWorld world;
    SplashRig rig(world);
    GameObject* snag = GameObject::Create("Snag");
    // The tag keeps the spelling used here; what counts for the test is that it is not "Water".
    snag->tag = "Terain";
    snag->transform()->SetPosition({-5, 1.0f, 0});
    auto* box = snag->AddComponent<BoxCollider>();
    // Centred at y = 1, the box spans 0.5 to 1.5. At 0.8 the object's trigger reaches down to 0.7,
    // so it is inside the snag and still clear of the water.
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(true);

    FishWaterFX* fx = rig.Faller({-5, 3.0f, 0}, 1.0f);
    rig.MoveTo(world, fx->transform(), 0.8f);  // into the snag, above the water
    EXPECT_EQ(SplashRig::Rings(), 0u) << "other triggers make no splash";
    // The trigger now spans -0.2 to 0, inside the slab, and stays there through the wait below.
    // The zero counts after the wait therefore also show that resting in the water does not keep
    // making splashes.
    rig.MoveTo(world, fx->transform(), -0.1f);  // in, and resting in the water
    EXPECT_EQ(SplashRig::Splashes(), 1u);
    world.StepSeconds(2.5f);  // the first splash and ring have gone
    ASSERT_EQ(SplashRig::Splashes(), 0u);
    ASSERT_EQ(SplashRig::Rings(), 0u);

    // At 0.6 the trigger's lowest point is 0.5, well out of the water. It re-enters the snag on
    // the way up, which must not splash either.
    rig.MoveTo(world, fx->transform(), 0.6f);  // lifted out: leaving the water makes nothing
    EXPECT_EQ(SplashRig::Splashes(), 0u);
    rig.MoveTo(world, fx->transform(), -0.1f);  // and dropped back in splashes again
    EXPECT_EQ(SplashRig::Splashes(), 1u);
    EXPECT_EQ(SplashRig::Rings(), 1u);
}

TEST(Splash, ParticlesGrowWithTheSplashAndTheSplashGoesAfterItsLife) {
    TestWorld world;
    SplashRig rig(world);
    GameObject* splash = Instantiate(*rig.fishing->waterFishFx);
    // The scale has to be set before the first step, because that step is where the particle
    // values are expected to be multiplied by it.
    splash->transform()->SetLocalScale({4, 4, 4});
    world.Step();
    const ParticleSystem* ps = splash->GetComponent<ParticleSystem>();
    // At scale 4 the size goes from 0.07 to 0.28 and the emitter radius from 0.1 to 0.4, while the
    // speed only doubles from 2.4 to 4.8, as sqrt(4) = 2.
    EXPECT_FLOAT_EQ(ps->startSize, kSplashSize * 4.0f);
    EXPECT_FLOAT_EQ(ps->shapeRadius, 0.4f);
    EXPECT_FLOAT_EQ(ps->startSpeed, kSplashSpeed * 2.0f) << "speed with the square root: four times as wide, twice as high";
    EXPECT_GT(ps->particleCount(), 0);

    // The Ref turns false once the object is destroyed, whereas the raw pointer would be left
    // dangling. The two waits add up to 1.4 s and then 1.6 s, one on either side of the 1.5 s
    // life.
    Ref<GameObject> alive(splash);
    world.StepSeconds(1.4f);
    EXPECT_TRUE(alive);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(alive) << "gone after 1.5 s";
}

TEST(WaterRing, TakesItsSizeAtCreationAndGoesAfterTwoSeconds) {
    TestWorld world;
    SplashRig rig(world);
    rig.fishing->AddWaterCircleFx({2, 5, 2}, 1.7f);
    world.Step();
    auto rings = GameObject::FindObjectsOfType<WaterFxWave>();
    ASSERT_EQ(rings.size(), 1u);
    // Held as a Ref because the ring destroys itself during the test. The checks at about 1.9 s
    // and 2.1 s bracket its life of two seconds.
    Ref<GameObject> ring(rings[0]->gameObject());
    EXPECT_FLOAT_EQ(ring->transform()->localScale().x, 1.7f);
    EXPECT_FLOAT_EQ(ring->transform()->localScale().z, 1.7f);
    world.StepSeconds(1.9f);
    EXPECT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->transform()->localScale().x, 1.7f) << "the template's own animation does the rest";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ring);

    // A ring left at the template's size.
    GameObject* plain = Instantiate(*rig.fishing->waterWaveFx);
    world.Step();
    EXPECT_FLOAT_EQ(plain->transform()->localScale().x, 2.0f);
}

// ---- the fighting fish's mark ----

TEST(FishMark, FollowsTheFishOnTheSurfaceOnlyWhileItFights) {
    TestWorld world;
    CreateGameManagerObject();
    GameObject* water = MakeWater();
    // Lowered so that the surface differs from zero; a mark that ignored the water's height would
    // otherwise still pass.
    water->transform()->SetPosition({0, -0.5f, 0});
    GameObject* angler = GameObject::Create("Player");
    auto* fish = angler->AddComponent<FishManager>();
    // Disabled so that the fish's state changes only where the test sets it.
    fish->SetEnabled(false);
    GameObject* container = GameObject::Create("FishContainer");
    // The fish is well below the surface. The mark should take x and z from it and y from the
    // water.
    container->transform()->SetPosition({4, -1.2f, 9});

    GameObject* mark = GameObject::Create("Mark");
    // A child of the mark, so hiding it leaves the component on the parent active and able to show
    // it again.
    GameObject* look = GameObject::Create("Look", mark->transform());
    auto* effect = mark->AddComponent<WaterFishEffect>();
    effect->fishManager = fish;
    effect->look = look;
    // Checked before any step: both links are made as the component is added, so the water and the
    // container have to exist by then.
    EXPECT_EQ(effect->water.get(), water) << "found by its tag";
    EXPECT_EQ(effect->fish.get(), container) << "found by its name";

    world.Step();
    EXPECT_FALSE(look->activeSelf()) << "no fish";
    EXPECT_EQ(mark->transform()->position(), Vec3::zero());

    fish->fishState = FishState::OnWater;
    world.Step();
    EXPECT_TRUE(look->activeSelf());
    EXPECT_NEAR(Vec3::Distance(mark->transform()->position(), {4, -0.5f, 9}), 0.0f, 1e-4f);
    container->transform()->SetPosition({6, -0.9f, 11});
    world.Step();
    EXPECT_NEAR(Vec3::Distance(mark->transform()->position(), {6, -0.5f, 11}), 0.0f, 1e-4f);

    // Starts right after the fight, with the mark at (6, -0.5, 11). The container is moved away in
    // every other state, so a mark that still followed it would be caught even with its look
    // hidden.
    for (FishState after : {FishState::OnHook, FishState::OnPodbierak, FishState::OnIdle}) {
        fish->fishState = after;
        container->transform()->SetPosition({0, 1, 0});
        world.Step();
        EXPECT_FALSE(look->activeSelf()) << static_cast<int>(after);
        EXPECT_NEAR(Vec3::Distance(mark->transform()->position(), {6, -0.5f, 11}), 0.0f, 1e-4f) << "stays put";
    }
}

// ---- rain ----

struct RainRig {
    // Splits the world at x = 0 with the camera right above the edge, so that the circle the
    // ripples are placed in covers both water and bank.
    explicit RainRig(TestWorld& world) {
        // Water west of x = 0; a bank east of it standing above the surface.
        MakeWater({20, 0.2f, 40}, {-10, -0.1f, 0});
        GameObject* bank = GameObject::Create("Terrain");
        auto* box = bank->AddComponent<BoxCollider>();
        box->SetSize({20, 2, 40});
        // The bank spans x from 0 to 20 and its top is at -0.5 + 1 = 0.5, half a metre above the
        // water. A ripple placed without regard to what lies below it would end up here.
        box->SetCenter({10, -0.5f, 0});
        camera = MakeCamera({0, 1.7f, 0});
        rain = GameObject::Create("Rain");
        GameObject* streaks = GameObject::Create("Streaks", rain->transform());
        shower = rain->AddComponent<RainShower>();
        shower->streaks = streaks->transform();
        auto ring = Primitives::Torus(1.0f, 0.07f, 12, 3);
        for (int i = 0; i < 24; ++i) {
            GameObject* r = GameObject::Create("Ripple", rain->transform());
            // The ring mesh is shared by the 24 ripples, but the material is made inside the loop:
            // fading changes its colour, and a shared one would fade them all together.
            r->AddComponent<MeshRenderer>(ring, Material::Make({1, 1, 1, 0.5f}, false));
            shower->ripples.push_back(r);
        }
        // One frame with everything connected, so the shower has started before a test looks at
        // it.
        world.Step();
    }
    Camera* camera = nullptr;
    GameObject* rain = nullptr;
    RainShower* shower = nullptr;
};

TEST(Rain, RipplesSpreadOnTheWaterAroundTheCameraAndNeverOnTheBank) {
    TestWorld world;
    RainRig rig(world);
    int placed = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step();
        const Vec3 cam = rig.camera->transform()->position();
        for (size_t i = 0; i < rig.shower->ripples.size(); ++i) {
            GameObject* r = rig.shower->ripples[i].get();
            // Hidden ripples have no place on the water at that moment, so the rules below apply
            // to the visible ones only.
            if (!r->activeSelf()) continue;
            ++placed;
            const Vec3 p = r->transform()->position();
            ASSERT_LT(p.x, 0.0f) << "over the water only";
            ASSERT_NEAR(p.y, 0.015f, 1e-4f);
            ASSERT_LE(Vec2::Distance({p.x, p.z}, {cam.x, cam.z}), rig.shower->rippleRadius + 1e-3f);
            const float age = rig.shower->RippleAge(i);
            ASSERT_GE(age, 0.0f);
            ASSERT_LT(age, rig.shower->rippleSeconds);
            // The ring starts at 0.15 of its full size and grows with the square root of its age,
            // fast at first and then slower. After a quarter of its life it is at 0.15 + 0.85 *
            // 0.5 = 0.575, and it nears full size at the end.
            const float expected = rig.shower->rippleSize * (0.15f + 0.85f * std::sqrt(age / rig.shower->rippleSeconds));
            ASSERT_NEAR(r->transform()->localScale().x, expected, 0.02f) << "grows over its life";
            const float alpha = r->GetComponent<MeshRenderer>()->material->color.a;
            // Opacity falls in a straight line from 0.55 to nothing, so it is 0.275 halfway. The
            // tolerance here and for the size leaves room for small timing differences.
            ASSERT_NEAR(alpha, 0.55f * (1.0f - age / rig.shower->rippleSeconds), 0.05f) << "and fades";
        }
    }
    // More than 480 sightings in 120 frames, an average above four visible ripples out of 24. It
    // also guards the loop itself, which would pass without checking anything if no ripple ever
    // showed.
    EXPECT_GT(placed, 120 * 4) << "a good share of the ripples is on the water at any time";

    // Each ripple has its own material, so they fade apart.
    std::vector<const Material*> materials;
    for (auto& r : rig.shower->ripples) materials.push_back(r->GetComponent<MeshRenderer>()->material.get());
    // `unique` only notices equal neighbours, so the pointers are sorted first. It returns the end
    // of the range just when there are no duplicates.
    std::sort(materials.begin(), materials.end());
    EXPECT_EQ(std::unique(materials.begin(), materials.end()), materials.end());
}

// Runs the same two seconds twice from one seed, with and without rain, and compares the next
// random number. If the rain drew from the game's generator, the sequence would have moved on and
// the values would differ.
TEST(Rain, StreaksStayAboveTheCameraAndTheRainNeverDrawsTheGamesRandomNumbers) {
    float withRain = 0, withoutRain = 0;
    for (bool raining : {true, false}) {
        TestWorld world(321u);
        RainRig rig(world);
        // Switched after the rig has made its first step, so both runs share the same start and
        // differ only in the two seconds that follow.
        rig.rain->SetActive(raining);
        rig.camera->transform()->SetPosition({-6, 1.7f, 3});
        // The yaw of 90 degrees points the view along +x. The pitch of 12 is there to be ignored:
        // the streaks should sit `ahead` metres away horizontally, however far the camera looks
        // down.
        rig.camera->transform()->SetEulerAngles({12, 90, 0});
        world.StepSeconds(2.0f);
        if (raining) {
            // The camera looks along +x: the streaks fall from a box ahead of it.
            const Transform* s = rig.shower->streaks.get();
            // The expected y is `height` itself, not `height` added to the camera's 1.7.
            EXPECT_NEAR(Vec3::Distance(s->position(), {-6 + rig.shower->ahead, rig.shower->height, 3}), 0.0f, 1e-3f);
            EXPECT_NEAR(Vec3::Angle(s->forward(), Vec3::down()), 0.0f, 0.01f) << "falling";
            EXPECT_NEAR(Vec3::Angle(s->up(), Vec3::right()), 0.0f, 0.01f) << "the box's depth along the view";
        }
        (raining ? withRain : withoutRain) = Random::value();
    }
    // Compared exactly, since the same seed and the same number of draws give the identical value.
    EXPECT_EQ(withRain, withoutRain);
}

// ---- small scene components ----

TEST(RotateToCamera, TurnsAboutTheVerticalToFaceAwayFromTheCamera) {
    TestWorld world;
    MakeCamera({0, 5, 0});
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition({3, 0, 4});
    sign->AddComponent<RotateToCamera>();
    world.Step();
    // Seen from above, the sign is at (3, 4) from the camera, a distance of 5, so the direction
    // away from it is (0.6, 0.8). The camera's height of 5 must not enter into it.
    const Vec3 f = sign->transform()->forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "no tilt towards a camera above";
    EXPECT_NEAR(f.z, 0.8f, 1e-4f);
    EXPECT_NEAR(sign->transform()->up().y, 1.0f, 1e-4f);
}

TEST(LookAtObject, TurnsTowardsItsTargetAtItsFollowSpeedAndBackWithoutOne) {
    // Returns the angle still to go in degrees. The head starts facing forward, 90 degrees from
    // the target on +x. With `dropTarget` it turns for `seconds`, loses the target and gets the
    // same time again, and the angle is then measured to the forward direction it began with.
    auto angleAfter = [](float speed, float seconds, bool dropTarget) {
        TestWorld world;
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({10, 0, 0});
        GameObject* head = GameObject::Create("Head");
        auto* look = head->AddComponent<LookAtObject>();
        look->target = target->transform();
        look->m_FollowSpeed = speed;
        world.StepSeconds(seconds);
        if (dropTarget) {
            look->target = nullptr;
            world.StepSeconds(seconds);
            return Vec3::Angle(head->transform()->forward(), Vec3::forward());
        }
        return Vec3::Angle(head->transform()->forward(), Vec3::right());
    };
    const float slow = angleAfter(0.5f, 1.0f, false), normal = angleAfter(1.0f, 1.0f, false), fast = angleAfter(2.0f, 1.0f, false);
    // A higher speed leaves a smaller angle after the same second, so the three values must fall
    // in this order.
    EXPECT_GT(slow, normal);
    EXPECT_GT(normal, fast);
    // The remaining angle decays exponentially: 90 / e is about 33 degrees after one second at
    // speed 1. The margin of 4 allows for turning in whole frames. After eight seconds about 0.03
    // degrees would be left, hence the limit of 0.1 below.
    EXPECT_NEAR(normal, 90.0f * std::exp(-1.0f), 4.0f) << "about 63 % of the turn in the first second";
    EXPECT_LT(angleAfter(1.0f, 8.0f, false), 0.1f);
    EXPECT_LT(angleAfter(1.0f, 8.0f, true), 0.1f) << "back to where it started";
}

TEST(FishScene, LiftsTwoMetresASecondWhileAnythingStaysInsideItsTrigger) {
    // Returns how far the lift rises in one second with the given number of bodies inside.
    auto lifted = [](int bodiesInside) {
        TestWorld world;
        GameObject* lift = GameObject::Create("Lift");
        auto* box = lift->AddComponent<BoxCollider>();
        // The trigger reaches 30 m in every direction, so bodies at most 4 m from its centre stay
        // inside while it rises by 2 m.
        box->SetSize({60, 60, 60});
        box->SetIsTrigger(true);
        lift->AddComponent<FishScene>();
        for (int i = 0; i < bodiesInside; ++i) {
            GameObject* b = GameObject::Create("Body");
            b->transform()->SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
            // Kinematic, so the bodies keep their places instead of falling out of the trigger.
            b->AddComponent<Rigidbody>()->SetIsKinematic(true);
            b->AddComponent<SphereCollider>();
        }
        world.Step(3);  // the stay starts
        // The lift may already have moved in the frames before, so the rise is measured from here
        // and not from zero.
        const float y0 = lift->transform()->position().y;
        world.StepSeconds(1.0f);
        return lift->transform()->position().y - y0;
    };
    EXPECT_FLOAT_EQ(lifted(0), 0.0f);
    // The margin of 0.08 m is what the lift covers in 0.04 s, enough for a frame more or less.
    EXPECT_NEAR(lifted(1), 2.0f, 0.08f);
    // If every body added its own lift, three of them would give about 6 m.
    EXPECT_NEAR(lifted(3), 2.0f, 0.08f) << "once per step, however many stay";
}

}  // namespace

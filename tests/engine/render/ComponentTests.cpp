// The render components' behaviour without a GPU: camera maths, particles, terrain, sky, water,
// textures and quality levels, all in a test world that owns time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ---- Camera ----

class CameraTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so cameras and objects from one test do not
    // reach the next.
    TestWorld world;
    Camera* Make(Vec3 at, Vec3 euler = {}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsAheadToTheCentreAndRightToTheRight) {
    Camera* cam = Make({0, 0, 0});
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    // The screen is 1280x720, so its middle is (640, 360). The z of a screen point is the depth in
    // world units, here the 10 units ahead of the camera.
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360);  // bottom-left origin: up is up
    // The vertical field of view reaches the top edge.
    float edge = 10 * std::tan(30 * kDeg2Rad);
    // Half of the 60 degree field of view is 30 degrees, so at depth 10 the picture reaches 10 *
    // tan(30) = 5.77 units above the axis, which must land on the top row.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, 10}).y, 720, 0.05f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Camera* cam = Make({3, 2, -5}, {20, 35, 0});
    // The points need not be inside the picture. (-6, 3, 2) is only about 0.2 units ahead of this
    // turned camera and far off to its side, and the conversions must still invert each other
    // there.
    const Vec3 points[] = {{0, 0, 0}, {4, 1, 7}, {-6, 3, 2}, {10, -2, 30}};
    for (const Vec3& p : points) {
        Vec3 s = cam->WorldToScreenPoint(p);
        // The depth in s.z is what makes the way back unique; x and y alone describe a whole ray.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        Ray r = cam->ScreenPointToRay({s.x, s.y});
        // The ray carries no depth, so p is projected onto it and the nearest point compared. The
        // dot product is the distance along the ray only if the direction has unit length, so this
        // depends on that too.
        Vec3 closest = r.GetPoint(Vec3::Dot(p - r.origin, r.direction));
        EXPECT_LT(Vec3::Distance(closest, p), 2e-3f);
    }
}

TEST_F(CameraTest, ViewportRectPlacesThePictureInPicture) {
    Camera* cam = Make({0, 0, 0});
    // The rect is in fractions of the screen: half of 1280x720 starting at the middle gives
    // 640x360 at (640, 360). Its centre is 640 + 320 = 960 across and 360 + 180 = 540 up, so
    // projected points include the rect's offset.
    cam->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelRect(), Rect(640, 360, 640, 360));
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 960, 1e-2f);
    EXPECT_NEAR(centre.y, 540, 1e-2f);
    cam->rect = {0.9f, -0.2f, 0.5f, 0.5f};  // hangs off the screen: clipped to it
    // Across, 0.9 * 1280 = 1152 leaves 128 of the 640 pixels. Upwards, the rect runs from -144 to
    // 216, so it starts at 0 and keeps 216.
    EXPECT_EQ(cam->pixelRect(), Rect(1152, 0, 128, 216));
    // With a target texture the fractions refer to the texture's size instead of the screen's, and
    // the aspect follows: 256 / 128 = 2.
    cam->targetTexture = Texture::MakeRenderTarget(256, 128);
    cam->rect = {0, 0, 1, 1};
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, OrthographicPointsRoundTrip) {
    Camera* cam = Make({0, 10, 0}, {90, 0, 0});
    cam->orthographic = true;
    // The size is half the visible height, so a point 5 units from the centre lies exactly on the
    // top edge, at 720. Depth is still the distance along the view: from height 10 down to the
    // ground is 10.
    cam->orthographicSize = 5;
    Vec3 s = cam->WorldToScreenPoint({2, 0, 1});
    EXPECT_NEAR(s.z, 10, 1e-3f);
    ExpectNear(cam->ScreenToWorldPoint(s), {2, 0, 1}, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).y, 720, 0.05f);  // looking down, +Z is up on screen
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndGoesWithIt) {
    Camera* other = Make({0, 0, 0});
    Camera* main = Make({1, 0, 0});
    main->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    Object::Destroy(main->gameObject());
    // The step lets the destruction take effect before the lists are read. The remaining camera
    // has no tag, and it must not be promoted to main in place of the lost one.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    ASSERT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

// ---- Particles ----

class ParticleTest : public ::testing::Test {
protected:
    // The seed 7 matters: the test on random numbers builds its reference generator from the same
    // one.
    TestWorld world{7, 0.02f};
    ParticleSystem* Make() {
        GameObject* go = GameObject::Create("Particles");
        auto* ps = go->AddComponent<ParticleSystem>();
        // Without the random spread, counts and ages follow from the rate and lifetime a test
        // sets.
        ps->lifetimeRandomness = 0;
        ps->speedRandomness = 0;
        ps->sizeRandomness = 0;
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndLetsParticlesDieOfAge) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 20;
    ps->startLifetime = 0.5f;
    world.StepSeconds(0.4f);
    // 20 per second for 0.4 s makes 8, and none has yet reached its age of 0.5 s. The tolerance of
    // one allows for emission falling on either side of a step.
    EXPECT_NEAR(ps->particleCount(), 8, 1);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);  // steady state: rate times lifetime
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());  // the live ones finish first
    // Just over one lifetime, so even a particle born right before Stop has died, and with it the
    // system stops playing.
    world.StepSeconds(0.52f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, BurstsGoOffOnTimeEachCycle) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 0;
    ps->duration = 1.0f;
    ps->startLifetime = 0.3f;
    // Seven particles at 0.5 s into each 1 s cycle. The checks fall at 0.48 s (none yet), 0.52 s
    // (all seven), 1.02 s (dead since about 0.8 s) and 1.52 s (the second cycle's burst, due at
    // 1.5 s).
    ps->bursts = {{0.5f, 7}};
    world.StepSeconds(0.48f);
    EXPECT_EQ(ps->particleCount(), 0);
    world.StepSeconds(0.04f);
    EXPECT_EQ(ps->particleCount(), 7);
    world.StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    world.StepSeconds(0.5f);  // the next cycle's burst
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleTest, OneShotStopsAfterItsDuration) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emissionRate = 10;
    ps->startLifetime = 0.2f;
    // Past the duration of 0.5 s, so emission has ended. The last particles are born by then and
    // live 0.2 s, so at 0.9 s none is left and the system counts as finished.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(ps->isEmitting());
    world.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Play must start a finished one-shot again from the beginning; 0.2 s at 10 per second is
    // enough for new particles to appear.
    ps->Play();
    world.StepSeconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, FallsUnderGravityAndRespectsTheQualityBudget) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 5;
    ps->Emit(1);
    world.StepSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Free fall for 1 s covers 9.81 / 2 = 4.9 units. The position gets a wider tolerance than the
    // velocity because adding up steps only approximates the curve, while the velocity grows
    // linearly.
    EXPECT_NEAR(ps->particles()[0].position.y, -4.9f, 0.15f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 0.01f);

    ps->maxParticles = 100;
    ps->Clear();
    // The lowest level allows a quarter of maxParticles, so 25 of 100 survive a request for 1000
    // and the rest are dropped. At level 3 the full 100 are allowed, counted together with those
    // already alive.
    world.engine().settings.qualityLevel = 0;
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), 25);
    world.engine().settings.qualityLevel = 3;
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), 100);
}

TEST_F(ParticleTest, UsesItsOwnRandomNumbersReproducibly) {
    // Seeded like the world. If the first value drawn from each generator is equal at the end,
    // nothing drew from the world's generator in between.
    RandomState reference(7);
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    // The sphere shape makes the start positions random, so the comparison below covers random
    // numbers and not just equal settings.
    a->shape = b->shape = ParticleShape::Sphere;
    a->shapeRadius = b->shapeRadius = 2.0f;
    world.StepSeconds(0.5f);
    ASSERT_GT(a->particleCount(), 0);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    // The game's generator was not touched by the effects.
    EXPECT_EQ(world.engine().random.value(), reference.value());
}

// ---- Terrain ----

class TerrainTest : public ::testing::Test {
protected:
    TestWorld world;
    Terrain* Make(Vec3 at = {}) {
        GameObject* go = GameObject::Create("Terrain");
        go->transform()->SetPosition(at);
        return go->AddComponent<Terrain>();
    }
};

TEST_F(TerrainTest, SamplesHeightsBilinearlyAndClampsAtTheEdges) {
    Terrain* t = Make({100, 5, 100});
    t->size = {10, 20, 10};
    // Heights are fractions of size.y, stored along X first and then row by row along Z. A stored
    // 1.0 therefore means 20 units here.
    t->SetHeights(2, {0.0f, 1.0f, 0.5f, 0.5f});  // (x0,z0)=0 (x1,z0)=1 (x0,z1)=.5 (x1,z1)=.5
    // The result is relative to the terrain: its own height of 5 is not added.
    EXPECT_NEAR(t->SampleHeight({100, 0, 100}), 0.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight({110, 0, 100}), 20.0f, 1e-5f);
    // The middle of the cell weighs the four corners equally: (0 + 1 + 0.5 + 0.5) / 4 = 0.5, times
    // 20 gives 10.
    EXPECT_NEAR(t->SampleHeight({105, 0, 105}), 10.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight({105, 0, 100}), 10.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight({90, 0, 100}), 0.0f, 1e-5f);  // clamped to the edge
    EXPECT_NEAR(t->SampleHeight({200, 0, 200}), 10.0f, 1e-5f);
    TreeInstance tree;
    // Tree positions are fractions of the terrain's size. x = 1 is 100 + 10 = 110, and the height
    // comes from the ground there, 20, plus the terrain's 5, even though the tree's own y is 0.
    tree.position = {1, 0, 0};
    ExpectNear(t->TreeWorldPosition(tree), {110, 25, 100}, 1e-4f);
}

TEST_F(TerrainTest, RejectsHeightsThatDoNotFillTheGridAndCleansBadValues) {
    Terrain* t = Make();
    t->SetHeights(2, {0.25f, 0.25f, 0.25f, 0.25f});
    LogCapture log;
    // A grid of 3 needs 9 values. The refusal is logged and leaves the earlier heights and
    // resolution in place.
    t->SetHeights(3, {0.5f, 0.5f});
    EXPECT_TRUE(log.Contains("do not fill a grid of 3"));
    EXPECT_EQ(t->heightmapResolution(), 2);
    EXPECT_FLOAT_EQ(t->GetHeight(0, 0), 0.25f);
    // NaN becomes 0 and the others are clamped to 0..1, so no bad value gets into meshes or height
    // samples.
    t->SetHeights(2, {std::nanf(""), 2.0f, -1.0f, 0.5f});
    EXPECT_FLOAT_EQ(t->GetHeight(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(t->GetHeight(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(t->GetHeight(0, 1), 0.0f);
}

TEST_F(TerrainTest, ChunksCoverTheGroundAtThreeLevelsOfDetail) {
    Terrain* t = Make();
    const int res = 65;
    std::vector<float> h(res * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) h[static_cast<size_t>(z * res + x)] = 0.5f + 0.5f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
    t->SetHeights(res, h);
    const auto& chunks = t->Chunks();
    // 65 samples make 64 cells along a side. Sixteen chunks are 4 by 4, each 16 cells wide, and
    // 200 / 4 gives the 50 units checked at the end.
    ASSERT_EQ(chunks.size(), 16u);
    for (const auto& c : chunks) {
        EXPECT_GT(c.lods[0]->triangleCount(), c.lods[1]->triangleCount());
        EXPECT_GT(c.lods[1]->triangleCount(), c.lods[2]->triangleCount());
        // Every level's surface vertices lie on the ground (skirt vertices hang below it).
        for (int lod = 0; lod < Terrain::kLodCount; ++lod)
            for (const Vec3& p : c.lods[lod]->positions) EXPECT_LE(p.y, t->SampleHeight(p) + 1e-3f);
    }
    // The union must span the whole terrain from 0 to 200, which shows that the chunk bounds are
    // in the terrain's space and not measured from each chunk's own corner.
    Bounds all = chunks[0].localBounds;
    for (const auto& c : chunks) all.Encapsulate(c.localBounds);
    EXPECT_NEAR(all.min().x, 0, 1e-4f);
    EXPECT_NEAR(all.max().x, 200, 1e-4f);
    EXPECT_NEAR(all.max().z, 200, 1e-4f);
    EXPECT_NEAR(t->chunkWorldSize(), 50.0f, 1e-4f);
}

TEST_F(TerrainTest, TheActiveTerrainIsTheLastOneEnabled) {
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
    Terrain* a = Make();
    Terrain* b = Make();
    EXPECT_EQ(Terrain::activeTerrain(), b);
    // Disabling the active terrain hands the role back to the earlier one that is still enabled,
    // and enabling it again makes it the latest once more.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Terrain::activeTerrain(), a);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Terrain::activeTerrain(), b);
}

// ---- Sky and water ----

TEST(Skybox, FiveDistinctLooksAndStormFlashesFromItsOwnGenerator) {
    TestWorld world(3, 0.05f);
    for (int i = 0; i < kSkyTypeCount; ++i)
        for (int j = i + 1; j < kSkyTypeCount; ++j) {
            SkyLook a = SkyLook::For(static_cast<SkyType>(i)), b = SkyLook::For(static_cast<SkyType>(j));
            // Two looks count as distinct if either the zenith colour or the cloud cover differs.
            // Starting j at i + 1 compares each pair once.
            EXPECT_FALSE(a.zenith == b.zenith && a.cloudCover == b.cloudCover) << i << " vs " << j;
        }
    // Darker as the weather worsens; the clear sky has the fewest clouds.
    EXPECT_GT(SkyLook::For(SkyType::Clear).zenith.b, SkyLook::For(SkyType::Storm).zenith.b);
    EXPECT_LT(SkyLook::For(SkyType::Clear).cloudCover, SkyLook::For(SkyType::Overcast).cloudCover);

    auto* sky = GameObject::Create("Sky")->AddComponent<Skybox>();
    // The field is a plain integer, so it can hold a value that is no sky type; type() then falls
    // back to Clear.
    sky->sky = 42;
    EXPECT_EQ(sky->type(), SkyType::Clear);
    EXPECT_EQ(Skybox::Active(), sky);
    sky->sky = static_cast<int>(SkyType::Storm);
    RandomState reference(3);
    bool flashed = false;
    // When a flash comes is random but fixed by the seed. The loop ends at the first one, and its
    // limit turns a sky that never flashes into a failure instead of a hang.
    for (int i = 0; i < 2000 && !flashed; ++i) {
        world.Step();
        flashed = sky->flash > 0.5f;
    }
    EXPECT_TRUE(flashed);
    EXPECT_EQ(world.engine().random.value(), reference.value());
}

TEST(WaterSurface, SwellStaysWithinItsHeightAndMoves) {
    TestWorld world;
    auto* water = GameObject::Create("Water")->AddComponent<WaterSurface>();
    water->waveHeight = 0.2f;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200; ++i) {
        // The uneven strides of 0.7 and 1.3 spread the samples over many phases of the waves.
        float h = water->HeightAt({static_cast<float>(i) * 0.7f, 0, static_cast<float>(i) * 1.3f}, 0.0f);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // The swell may reach one and a half times waveHeight, 0.3 for 0.2, either way. The check on
    // hi - lo makes sure that a flat surface does not pass.
    EXPECT_LE(hi, 0.3f + 1e-4f);
    EXPECT_GE(lo, -0.3f - 1e-4f);
    EXPECT_GT(hi - lo, 0.2f);
    EXPECT_NE(water->HeightAt({3, 0, 4}, 0.0f), water->HeightAt({3, 0, 4}, 0.7f));
    const auto& coarse = water->MeshFor(8);
    // 8 cells along a side need 9 by 9 = 81 vertices, and 16 need 17 by 17 = 289. Asking for the
    // same count again must return the same mesh object, not build another.
    EXPECT_EQ(coarse->positions.size(), 81u);
    EXPECT_EQ(water->MeshFor(8).get(), coarse.get());
    EXPECT_EQ(water->MeshFor(16)->positions.size(), 289u);
}

TEST(LineRenderer, BoundsFollowLocalPointsThroughTheTransform) {
    TestWorld world;
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    // A line with width would widen the bounds beyond its points; zero leaves just the points,
    // moved 10 along X by the transform.
    line->startWidth = line->endWidth = 0;
    line->SetPositions({{0, 0, 0}, {0, 2, 0}});
    Bounds b = line->worldBounds();
    ExpectNear(b.min(), {10, 0, 0}, 1e-5f);
    ExpectNear(b.max(), {10, 2, 0}, 1e-5f);
    line->SetPosition(5, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
}

// ---- Textures and quality ----

TEST(Texture, DecodingFailuresAreLoggedAndGiveNothing) {
    LogCapture log;
    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The name does not affect decoding here; it is there so that the log tells which picture
    // failed.
    EXPECT_EQ(Texture::FromMemory(garbage, sizeof(garbage), "junk.png"), nullptr);
    EXPECT_TRUE(log.Contains("junk.png"));
    EXPECT_EQ(Texture::FromFile("/nonexistent/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/picture.png"));
}

TEST(Texture, PixelsAreAddressedFromTheBottomLeftAndCopiesLeaveTheGpuHandle) {
    auto t = Texture::Make(4, 2, Color::black());
    t->SetPixel(3, 1, Color::red());
    t->SetPixel(9, 9, Color::green());  // outside: ignored
    EXPECT_EQ(t->GetPixel(3, 1), Color::red());
    // Four bytes per pixel, rows from the bottom up: pixel (3, 1) of a 4 wide texture starts at
    // byte (4 + 3) * 4 = 28, its red value.
    EXPECT_EQ(t->pixels[(1 * 4 + 3) * 4], 255);
    // Reading outside clamps to the nearest pixel, (3, 1), while writing outside does nothing. Red
    // here also shows that the green write did not land on the corner.
    EXPECT_EQ(t->GetPixel(10, 10), Color::red());  // clamped
    t->gpuHandle = 77;
    t->gpuContext = 0;  // no live context: nothing to hand back when it dies
    Texture copy = *t;
    // The copy takes the pixels but starts without a handle; otherwise two textures would both
    // hand back the same GPU object when they die.
    EXPECT_EQ(copy.gpuHandle, 0u);
    EXPECT_EQ(copy.pixels, t->pixels);
    auto target = Texture::MakeRenderTarget(64, 32);
    EXPECT_TRUE(target->renderTarget);
    // A render target has no pixels on the CPU side, so code that reads them must check for an
    // empty array.
    EXPECT_TRUE(target->pixels.empty());
}

TEST(Quality, LevelsClampAndCostMoreAsTheyRise) {
    // Levels run from 0 to 3, and anything outside gets the nearest one.
    EXPECT_EQ(QualityProfile::ForLevel(-3).renderScale, QualityProfile::ForLevel(0).renderScale);
    EXPECT_EQ(QualityProfile::ForLevel(9).msaaSamples, QualityProfile::ForLevel(3).msaaSamples);
    for (int level = 1; level < 4; ++level) {
        // Comparing neighbours is enough to show that the values never fall over the whole range.
        QualityProfile lo = QualityProfile::ForLevel(level - 1), hi = QualityProfile::ForLevel(level);
        EXPECT_GE(hi.renderScale, lo.renderScale);
        EXPECT_GE(hi.particleBudget, lo.particleBudget);
        EXPECT_GE(hi.waterCells, lo.waterCells);
        EXPECT_GE(hi.treeDistanceScale, lo.treeDistanceScale);
    }
    EXPECT_LT(QualityProfile::ForLevel(0).renderScale, 1.0f);
    EXPECT_GT(QualityProfile::ForLevel(3).msaaSamples, 0);
}

// ---- Without a GL context ----

TEST(RendererHeadless, DrawsNothingAndStillMakesIcons) {
    TestWorld world;
    Renderer& r = Renderer::Install(world.engine());
    // Installing twice on one engine returns the existing renderer, so callers need not check
    // first.
    EXPECT_EQ(&Renderer::Install(world.engine()), &r);
    EXPECT_FALSE(r.active());
    // With a camera in the scene, zero draw calls come from the inactive renderer and not from
    // having nothing to render.
    GameObject::Create("Camera")->AddComponent<Camera>();
    world.Step(3);
    EXPECT_EQ(r.stats().drawCalls, 0);
    GameObject* model = GameObject::Create("Model");
    auto icon = RenderModelIcon(*model, {.size = 32});
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    // Without a context the caller still gets an icon of the requested size, fully transparent, so
    // it need not handle null.
    EXPECT_EQ(icon->GetPixel(16, 16).a, 0.0f);
}

}  // namespace

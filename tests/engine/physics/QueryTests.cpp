/*
 * Checks the scene queries (raycasts, sphere casts and overlaps) against scenes whose answers can
 * be worked out by hand. Most tests place colliders and query them straight away without a physics
 * step, so they also rely on queries seeing the current transforms and settings. Expected
 * distances come from the collider's position less its half size or radius.
 */
#include <cmath>

#include "engine/core/Log.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace tl::testing {
namespace {

using QueryTest = PhysicsTest;

// The table casts one ray per shape and compares the object, point, normal and distance. The
// shapes stand at least 5 m apart along x, so a ray meets only the shape it is aimed at.
TEST_F(QueryTest, RaycastReportsObjectPointNormalAndDistanceForEachShape) {
    GameObject* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    GameObject* ball = Ball("Ball", {10, 0, 10}, 1.0f);
    GameObject* pill = GameObject::Create("Capsule");
    pill->transform()->SetPosition({20, 0, 10});
    pill->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    GameObject* ground = Terrain("Terrain", {25, -1, 0}, {10, 2, 20}, 5, [](int, int) { return 0.5f; });
    GameObject* rotated = Box("Rotated", {40, 0, 10}, {2, 2, 2});
    rotated->transform()->SetEulerAngles({0, 45, 0});

    struct Case {
        const char* what;
        Vec3 origin, direction;
        GameObject* object;
        Vec3 point, normal;
        float distance;
    };
    // Half the diagonal of a 2 m square. Turned by 45 degrees, the box points an edge at the ray's
    // side, at z = 10 - 1.414 for x = 40. The ray passes 0.3 m beside that edge, where the face
    // has receded by 0.3, which gives 8.886 and one clear normal.
    const float diag = std::sqrt(2.0f);
    const Case cases[] = {
        {"box face", {0, 0.5f, 0}, {0, 0, 1}, box, {0, 0.5f, 9}, {0, 0, -1}, 9},
        {"sphere", {10, 0, 0}, {0, 0, 2}, ball, {10, 0, 9}, {0, 0, -1}, 9},
        {"capsule cap from above", {20, 5, 10}, {0, -1, 0}, pill, {20, 1, 10}, {0, 1, 0}, 4},
        {"terrain from above", {30, 10, 10}, {0, -1, 0}, ground, {30, 0, 10}, {0, 1, 0}, 10},
        {"turned box face", {40.3f, 0, 0}, {0, 0, 1}, rotated, {40.3f, 0, 10.3f - diag}, {0.7071f, 0, -0.7071f},
         10.3f - diag},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The sphere's direction has length 2, yet its distance is still expected to be 9, so
        // distances are in metres and not in multiples of the direction.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.what;
        EXPECT_EQ(hit.gameObject(), c.object) << c.what;
        ExpectNear(hit.point, c.point, 2e-3f, c.what);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.what;
        ExpectNear(hit.normal, c.normal, 1e-3f, c.what);
    }
}

TEST_F(QueryTest, DistanceLimitsMissesAndRaysFromInside) {
    Box("Box", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The near face is 9 m away, so limits of 8.9 and 9.1 fall just on either side of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.9f)) << "too short";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.1f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit)) << "wrong way";
    // The ray starts at the box's centre, and the far face it leaves through must not count as a
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit)) << "from inside";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::zero(), hit)) << "no direction";
}

TEST_F(QueryTest, LayerMaskAndTriggersChooseWhatIsHit) {
    GameObject* near = Box("Near", {0, 0, 5}, {2, 2, 0.2f});
    near->layer = 8;
    GameObject* trigger = Box("Water", {0, 0, 7}, {2, 2, 0.2f});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* hidden = Box("Hidden", {0, 0, 8}, {2, 2, 0.2f});
    hidden->layer = Physics::kIgnoreRaycastLayer;
    GameObject* far = Box("Far", {0, 0, 9}, {2, 2, 0.2f});

    // Returns the name of the nearest object that passes the filters. Four thin plates stand in a
    // row at z = 5, 7, 8 and 9, so taking one out of the filter reveals the next.
    auto first = [](int mask, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, mask, q)) return "none";
        return hit.gameObject()->name;
    };
    EXPECT_EQ(first(Physics::kDefaultRaycastLayers), "Near");
    // Masks carry one bit per layer, so clearing bit 8 drops the plate whose layer is 8.
    const int notNear = Physics::kDefaultRaycastLayers & ~(1 << 8);
    EXPECT_EQ(first(notNear), "Water") << "triggers are hit by default";
    EXPECT_EQ(first(notNear, QueryTriggerInteraction::Ignore), "Far") << "the ignore-raycast layer is not in the default";
    EXPECT_EQ(first(Physics::kAllLayers & ~(1 << 8), QueryTriggerInteraction::Ignore), "Hidden");
    EXPECT_EQ(first(1 << 8), "Near");
    EXPECT_EQ(first(1 << 3), "none");
    // From here UseGlobal, the lambda's default, skips triggers, while an explicit Collide still
    // overrides the global setting.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(notNear), "Far");
    EXPECT_EQ(first(notNear, QueryTriggerInteraction::Collide), "Water");

    std::vector<std::string> names;
    for (const RaycastHit& h :
         Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide))
        names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, std::vector<std::string>({"Near", "Water", "Hidden", "Far"})) << "nearest first";
    (void)far;
}

TEST_F(QueryTest, QueriesSeeNewMovedAndDisabledCollidersAtOnce) {
    GameObject* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "made this frame, no step yet";
    box->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3f) << "moved collider";
    box->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The half depth of 1 m is scaled by 4, so the near face moves to 20 - 4 = 16.
    EXPECT_NEAR(hit.distance, 16.0f, 1e-3f) << "scaled collider";
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The object is switched off before its collider is enabled again, so the last raycast can
    // miss only because the object is inactive.
    box->SetActive(false);
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "inactive object";
}

// The boat has the body but no collider of its own. A hit therefore names the child whose box was
// struck, while rigidbody() leads to the body on the parent.
TEST_F(QueryTest, HitsOnAPartOfABodyNameThatPart) {
    GameObject* boat = GameObject::Create("Boat");
    Body(boat)->SetIsKinematic(true);
    GameObject* bow = Box("Bow", {0, 0, 10}, {1, 1, 1}, boat->transform());
    GameObject* stern = Box("Stern", {3, 0, 10}, {1, 1, 1}, boat->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), stern);
    EXPECT_EQ(hit.rigidbody(), boat->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), bow);
}

TEST_F(QueryTest, TerrainHeightsAgreeWithRayHits) {
    const Vec3 corner{-8, -2, -8};
    // The waves stay between 0.1 and 0.9, inside the 0 to 1 range of height fractions. Nine
    // samples over 16 m make cells of 2 m.
    GameObject* go = Terrain("Terrain", corner, {16, 6, 16}, 9, [](int x, int z) {
        return 0.5f + 0.4f * std::sin(1.3f * x) * std::cos(0.7f * z + 0.3f * x);
    });
    const TerrainData& data = *go->GetComponent<TerrainCollider>()->terrainData();
    for (int i = 0; i < 40; ++i) {
        // x climbs from 0.37 to about 15.6 while z falls from 15.6 to about 0.66, so the samples
        // cross the terrain diagonally, mostly inside cells. There the ray and SampleHeight()
        // agree only if both use the same surface between samples.
        float lx = 0.37f + 0.391f * i, lz = 15.6f - 0.383f * i;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(corner + Vec3(lx, 20, lz), Vec3::down(), hit)) << i;
        EXPECT_NEAR(hit.point.y, corner.y + data.SampleHeight(lx, lz), 2e-3f) << "sample " << i;
    }
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    GameObject* post = Ball("Post", {3, 0, 5}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The distance is how far the sphere's centre travels, 9.5 - 0.5 = 9, while the hit point lies
    // on the wall's face at 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, 0.01f) << "the sphere's front touches the wall 9 m on";
    EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
    // The centres pass 0.8 m apart, less than the summed radii of 1.0. A plain ray at x = 2.2
    // would miss the post, whose edge is at 2.5.
    ASSERT_TRUE(Physics::SphereCast({2.2f, 0, 0}, 0.5f, {0, 0, 1}, hit)) << "grazes the post";
    EXPECT_EQ(hit.gameObject(), post);

    auto inside = Physics::OverlapSphere({2, 0, 5}, 1.2f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->gameObject(), post);
    EXPECT_TRUE(Physics::OverlapSphere({-5, 0, 0}, 1.0f).empty());
}

TEST_F(QueryTest, BadTerrainDataIsRefusedWithALog) {
    // The capture has to exist before SetTerrainData() is called, since the refusal is logged
    // there.
    LogCapture log;
    GameObject* go = GameObject::Create("Terrain");
    auto* tc = go->AddComponent<TerrainCollider>();
    auto bad = std::make_shared<TerrainData>();
    bad->resolution = 3;
    bad->size = {10, 1, 10};
    bad->heights = {0, 0, 0};  // 3 of 9 samples
    tc->SetTerrainData(bad);
    EXPECT_TRUE(log.Contains("terrain data"));
    EXPECT_EQ(tc->terrainData(), nullptr);
    // The ray points at the middle of the 10 m square that the data describes, so a miss shows
    // that no part of it became a collider.
    EXPECT_FALSE(Physics::Raycast({5, 5, 5}, Vec3::down()));
}

}  // namespace
}  // namespace tl::testing

/*
 * Checks a simulated fishing line: how it hangs, rebuilds, reports speed, rests on water and
 * ground, draws and repeats itself. Most tests place end points with Point, join them with Line
 * and step the world in fixed steps of 0.02 s before they look at the line's points or link
 * bodies. Node 0 carries the stretch between the two ends and node 1 the free tail, and a line of
 * n links has n + 1 points. Lengths may change at any time, but link counts need a Rebuild.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/rope/Rope.h"
#include "tests/support/TestWorld.h"

namespace tl::testing {
namespace {

// Distance from p to the nearest point of the polyline.
float DistanceToLine(Vec3 p, const std::vector<Vec3>& line) {
    // Stays infinite for a line of fewer than two points, so a check for closeness fails on an
    // empty line.
    float best = INFINITY;
    for (size_t i = 1; i < line.size(); ++i) {
        Vec3 a = line[i - 1], ab = line[i] - a;
        // Projects p onto the segment and clamps to its ends. For a segment from (0, 0, 0) to (2,
        // 0, 0) and p = (3, 1, 0), t is 6 / 4 clamped to 1, and the distance is about 1.41. A
        // segment of zero length uses its start point instead of dividing by zero.
        float t = ab.sqrMagnitude() > 0 ? Mathf::Clamp01(Vec3::Dot(p - a, ab) / ab.sqrMagnitude()) : 0.0f;
        best = std::min(best, Vec3::Distance(p, a + ab * t));
    }
    return best;
}

// Owns a world with a 0.02 s step, so 50 steps make one second, and builds the simple two-node
// line that most tests use.
class RopeTest : public ::testing::Test {
protected:
    RopeTest() : world(12345u, 0.02f) {}

    // Static, so that the lambda in SameInputsGiveTheSameLine can call it without capturing the
    // fixture.
    static GameObject* Point(const std::string& name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go;
    }
    // A line from `tip` to `end` (node 0: length, links) with a free tail (node 1).
    Rope* Line(Transform* tip, Transform* end, float length, int links, float tailLength, int tailLinks) {
        GameObject* go = GameObject::Create("Line");
        Rope* rope = go->AddComponent<Rope>();
        rope->nodes.resize(2);
        rope->nodes[0].transform = tip;
        rope->nodes[0].length = length;
        rope->nodes[0].linkCount = links;
        rope->nodes[1].transform = end;
        rope->nodes[1].length = tailLength;
        rope->nodes[1].linkCount = tailLinks;
        // Builds the line at once, so a test can look at its links and points before the first
        // step.
        rope->Rebuild();
        return rope;
    }

    TestWorld world;
};

TEST_F(RopeTest, HangingWeightStretchesTheLineNoFurtherThanItsLength) {
    GameObject* tip = Point("Tip", {0, 10, 0});
    GameObject* weight = Point("Weight", {2, 10, 0});  // starts sideways with slack: it swings down
    weight->AddComponent<SphereCollider>()->SetRadius(0.05f);
    Rigidbody* body = weight->AddComponent<Rigidbody>();
    body->SetMass(0.5f);
    // The ends start 2 m apart on a 3 m line, which leaves 1 m of slack.
    Rope* rope = Line(tip->transform(), weight->transform(), 3.0f, 15, 0.0f, 0);
    ASSERT_TRUE(rope->built());
    EXPECT_FLOAT_EQ(rope->RestLength(), 3.0f);

    float longest = 0, farthest = 0;
    // 150 steps are 3 s. The extremes are tracked at every step because an overstretch could last
    // for a single one.
    for (int i = 0; i < 150; ++i) {
        world.Step();
        longest = std::max(longest, rope->CurrentLength());
        farthest = std::max(farthest, Vec3::Distance(tip->transform()->position(), weight->transform()->position()));
    }
    EXPECT_LT(longest, 3.0f * 1.02f) << "the line along its points";
    EXPECT_LT(farthest, 3.0f * 1.01f) << "the weight never gets farther than the line is long";
    EXPECT_GT(farthest, 2.9f) << "and it did swing out to the end of it";

    // Added after the swing has been measured, since drag would have softened the jerk at the end
    // of the line.
    body->SetDrag(2.0f);  // let the swing die down
    world.StepSeconds(8.0f);
    Vec3 w = weight->transform()->position();
    EXPECT_NEAR(w.y, 7.0f, 0.05f) << "hangs taut, 3 m below the tip";
    EXPECT_NEAR(w.x, 0.0f, 0.05f);
    EXPECT_NEAR(rope->CurrentLength(), 3.0f, 0.05f);
    const auto& pts = rope->Points();
    EXPECT_EQ(pts.front(), tip->transform()->position());
    EXPECT_EQ(pts.back(), w) << "the last point sits on the weight";
}

TEST_F(RopeTest, LengthsApplyAtOnceAndLinkCountsAtRebuild) {
    GameObject* tip = Point("Tip", {0, 10, 0});
    GameObject* weight = Point("Weight", {0, 7, 0});
    Rigidbody* body = weight->AddComponent<Rigidbody>();
    body->SetDrag(3.0f);
    Rope* rope = Line(tip->transform(), weight->transform(), 3.0f, 10, 0.0f, 0);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(weight->transform()->position().y, 7.0f, 0.05f);

    // No rebuild follows: the new length alone must lift the weight to 10 - 1.5 = 8.5 m.
    rope->nodes[0].length = 1.5f;  // reeled in
    world.StepSeconds(3.0f);
    EXPECT_NEAR(weight->transform()->position().y, 8.5f, 0.05f);
    EXPECT_EQ(rope->nodes[0].links.size(), 10u);

    rope->nodes[0].linkCount = 4;
    world.Step();
    EXPECT_EQ(rope->nodes[0].links.size(), 10u) << "not before a rebuild";
    rope->Rebuild();
    EXPECT_EQ(rope->nodes[0].links.size(), 4u);
    // Four links have five points, and these are correct right after the rebuild, without a step.
    EXPECT_EQ(rope->Points().size(), 5u);
    world.Step();  // the dropped link objects go at the end of the frame
    EXPECT_EQ(rope->gameObject()->transform()->childCount(), 4);
}

TEST_F(RopeTest, RebuildKeepsNodesWhereTheyAreAndTheLineAlongItsShape) {
    GameObject* tip = Point("Tip", {0, 3, 0});
    GameObject* floatPoint = Point("FloatPoint", {10, 0, 0});
    // A kinematic body keeps the float where it is put, so the line cannot drag it along.
    floatPoint->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Rope* rope = Line(tip->transform(), floatPoint->transform(), 12.0f, 20, 1.0f, 5);
    world.StepSeconds(3.0f);
    // A copy, as the rope's own points change with the rebuilds that follow.
    const std::vector<Vec3> before = rope->Points();
    const Vec3 tipAt = tip->transform()->position(), floatAt = floatPoint->transform()->position();

    rope->Rebuild();  // same settings
    ASSERT_EQ(rope->Points().size(), before.size());
    // Exact equality is meant: a rebuild with unchanged settings must not move a point at all.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rope->Points()[i], before[i]) << i;

    rope->nodes[0].linkCount = 10;
    rope->nodes[1].linkCount = 1;
    rope->Rebuild();
    EXPECT_EQ(tip->transform()->position(), tipAt);
    EXPECT_EQ(floatPoint->transform()->position(), floatAt);
    const auto& after = rope->Points();
    // 10 links and 1 tail link make 12 points.
    ASSERT_EQ(after.size(), 12u);
    EXPECT_EQ(after[static_cast<size_t>(rope->PointIndexOfNode(1))], floatAt);
    for (const Vec3& p : after) EXPECT_LT(DistanceToLine(p, before), 0.02f) << "new links lie on the old line";

    // A dynamic body at a node is not moved by a rebuild either.
    floatPoint->GetComponent<Rigidbody>()->SetIsKinematic(false);
    world.Step();
    Vec3 bodyAt = floatPoint->transform()->position();
    rope->Rebuild();
    EXPECT_EQ(floatPoint->transform()->position(), bodyAt);
}

TEST_F(RopeTest, LinkBodiesReportTheLinesSpeed) {
    GameObject* tip = Point("Tip", {0, 2, 0});
    GameObject* floatPoint = Point("FloatPoint", {6, 0, 0});
    // The ends are plain transforms without bodies, so they stay put until the test moves them.
    Rope* rope = Line(tip->transform(), floatPoint->transform(), 6.5f, 12, 0.0f, 0);
    world.StepSeconds(4.0f);
    Rigidbody* first = rope->LinkBody(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isKinematic());
    EXPECT_LT(first->velocity().magnitude(), 0.05f) << "at rest";
    // Twelve links are numbered 0 to 11, so 12 is out of range, and node 1 has no links at all.
    // Both give null.
    EXPECT_EQ(rope->LinkBody(0, 12), nullptr);
    EXPECT_EQ(rope->LinkBody(1, 0), nullptr);

    // Carry both ends along +X at 3 m/s: every link goes with them (the line's sway averages out).
    const int links[] = {0, 6, 11};
    Vec3 sum[3];
    for (int i = 0; i < 100; ++i) {
        // 0.06 m in a step of 0.02 s is 3 m/s.
        tip->transform()->Translate({0.06f, 0, 0}, Space::World);
        floatPoint->transform()->Translate({0.06f, 0, 0}, Space::World);
        world.Step();
        // The first 50 steps let the line settle into the motion. The other 50 each add a fiftieth
        // of their velocity, so the sum is their mean.
        for (int j = 0; j < 3 && i >= 50; ++j) sum[j] += rope->LinkBody(0, links[j])->velocity() / 50.0f;
    }
    for (int j = 0; j < 3; ++j) {
        const int k = links[j];
        EXPECT_NEAR(sum[j].x, 3.0f, 0.05f) << "link " << k;
        EXPECT_NEAR(sum[j].y, 0.0f, 0.05f) << "link " << k;
        // Each link object sits at the middle of its stretch of line.
        Rigidbody* rb = rope->LinkBody(0, k);
        Vec3 mid = (rope->Points()[static_cast<size_t>(k)] + rope->Points()[static_cast<size_t>(k) + 1]) * 0.5f;
        EXPECT_LT(Vec3::Distance(rb->transform()->position(), mid), 1e-4f) << "link " << k;
    }

    // A sudden yank of the tip shows as speed on the first link.
    tip->transform()->Translate({0, 1.0f, 0}, Space::World);
    world.Step();
    EXPECT_GT(first->velocity().magnitude(), 10.0f);
}

TEST_F(RopeTest, LineLiesOnTheWaterAndOnTheGround) {
    auto data = std::make_shared<TerrainData>();
    data->resolution = 5;
    data->size = {20, 2, 20};
    data->heights.assign(25, 0.0f);
    // Samples lie 20 / 4 = 5 m apart, and the first two of each row are raised. With the terrain's
    // origin at (-5, -1, -10) the top is at y = 0 from x = -5 to 0 and falls to -1 at x = 5.
    for (int z = 0; z < 5; ++z) data->heights[static_cast<size_t>(z * 5)] = data->heights[static_cast<size_t>(z * 5 + 1)] = 1.0f;
    GameObject* ground = Point("Terrain", {-5, -1, -10});  // a bank 1 m high for x < 0, sloping to -1 at x = 5
    ground->AddComponent<TerrainCollider>()->SetTerrainData(data);

    GameObject* tip = Point("Tip", {-5, 1.5f, 0});
    GameObject* floatPoint = Point("FloatPoint", {8, 0, 0});
    // The ends are about 13.1 m apart, so nearly 3 m of slack is left to come down on the bank and
    // the water.
    Rope* rope = Line(tip->transform(), floatPoint->transform(), 16.0f, 32, 0.0f, 0);
    rope->collideWithWater = true;
    rope->waterLevel = 0.0f;
    rope->groundLayers = ~0;
    world.StepSeconds(4.0f);
    const TerrainData& d = *data;
    for (const Vec3& p : rope->Points()) {
        EXPECT_GE(p.y, -1e-4f) << "not under the water";
        // Heights are sampled in the terrain's own space, so its origin is taken off x and z first
        // and its base of -1 added to the result.
        float groundY = -1.0f + d.SampleHeight(p.x + 5.0f, p.z + 10.0f);
        EXPECT_GE(p.y, groundY - 0.02f) << "not in the bank, at x = " << p.x;
    }
    int onWater = 0;
    for (const Vec3& p : rope->Points()) onWater += std::fabs(p.y) < 0.01f ? 1 : 0;
    EXPECT_GT(onWater, 5) << "the slack lies on the surface";
}

TEST_F(RopeTest, DrawsWithItsDiameterAndMaterial) {
    GameObject* tip = Point("Tip", {0, 2, 0});
    GameObject* end = Point("End", {3, 2, 0});
    Rope* rope = Line(tip->transform(), end->transform(), 3.5f, 8, 0.5f, 2);
    auto mat = Material::Make(Color::red());
    rope->sectionMaterial = mat;
    rope->diameter = 0.05f;
    world.Step();
    // The test adds no LineRenderer itself; the rope must have supplied it on its own object.
    LineRenderer* line = rope->GetComponent<LineRenderer>();
    ASSERT_EQ(line, rope->lineRenderer());
    EXPECT_EQ(line->positions, rope->Points());
    // 8 links and 2 tail links share their joints, which gives 11 points.
    EXPECT_EQ(line->positionCount(), 11);
    EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
    EXPECT_EQ(line->material, mat) << "the section material when no main material is set";
    rope->SetVisible(false);
    EXPECT_FALSE(line->enabled());
}

TEST_F(RopeTest, SameInputsGiveTheSameLine) {
    // Plays the whole scene in a world of its own and returns a copy of the points, which
    // therefore outlives that world.
    auto run = [] {
        TestWorld w(99u, 0.02f);
        GameObject* tip = Point("Tip", {0, 3, 0});
        GameObject* floatPoint = Point("FloatPoint", {4, 3, 1});
        floatPoint->AddComponent<BoxCollider>()->SetSize({0.05f, 0.1f, 0.05f});
        floatPoint->AddComponent<Rigidbody>()->SetMass(0.02f);
        GameObject* floor = Point("Floor", {0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        GameObject* go = GameObject::Create("Line");
        Rope* rope = go->AddComponent<Rope>();
        rope->nodes.resize(2);
        rope->nodes[0] = {tip->transform(), 5.0f, 20, true, {}};
        rope->nodes[1] = {floatPoint->transform(), 0.8f, 4, false, {}};
        rope->collideWithWater = true;
        rope->waterLevel = 0.5f;
        for (int i = 0; i < 120; ++i) {
            tip->transform()->SetPosition({std::sin(i * 0.1f), 3, 0});
            w.Step();
            // A rebuild halfway through makes its result part of what has to repeat.
            if (i == 60) rope->Rebuild();
        }
        return rope->Points();
    };
    std::vector<Vec3> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Without this, two empty lines would pass the comparison below.
    ASSERT_FALSE(a.empty());
    // Compares the bytes, which is stricter than comparing floats: even 0 and -0 would count as
    // different.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)));
}

TEST_F(RopeTest, WithoutAFirstTransformTheLineIsNotBuilt) {
    LogCapture log;
    GameObject* go = GameObject::Create("Line");
    Rope* rope = go->AddComponent<Rope>();
    // Both nodes keep null transforms. The steps must then log the reason and leave the line
    // unbuilt, with no points.
    rope->nodes.resize(2);
    world.Step(3);
    EXPECT_FALSE(rope->built());
    EXPECT_TRUE(log.Contains("first node needs a transform"));
    EXPECT_TRUE(rope->Points().empty());
}

}  // namespace
}  // namespace tl::testing

/*
 * Drives a CharacterController through small box and terrain scenes and checks where it ends up,
 * whether it is grounded and what it reports. Walker() builds the capsule with a HitRecorder
 * beside it, and Walk() alternates one Move() with one physics step. The tests then read the
 * controller's state and the recorder's two lists, where solid contacts and trigger entries are
 * kept apart.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tl::testing {
namespace {

// Both lists grow over the whole test: a walk across a floor towards a wall records floor hits
// too, so the tests filter hits by object.
class HitRecorder : public Component {
public:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
    void OnTriggerEnter(Collider* other) override { entered.push_back(other->gameObject()->name); }
    std::vector<ControllerColliderHit> hits;
    std::vector<std::string> entered;
};

class ControllerTest : public PhysicsTest {
protected:
    // A capsule 2 m tall, radius 0.4, feet at `feet` (its centre is 1 m above its pivot).
    CharacterController* Walker(Vec3 feet) {
        GameObject* go = GameObject::Create("Angler");
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(2.0f);
        cc->SetCenter({0, 1, 0});
        // Points at the newest walker's recorder; another call to Walker() replaces it.
        recorder = go->AddComponent<HitRecorder>();
        return cc;
    }
    // Walks for `frames` steps at `speed` m/s with a little gravity, like a game would.
    void Walk(CharacterController* cc, Vec3 speed, int frames) {
        // 0.02 is the fixture's step length, so a speed of 2 covers 0.04 m per frame and 100
        // frames are two seconds. The 0.02 m downwards stays constant and does not build up like a
        // real fall.
        for (int i = 0; i < frames; ++i) {
            cc->Move(speed * 0.02f + Vec3(0, -0.02f, 0));
            Steps(1);
        }
    }
    HitRecorder* recorder = nullptr;
};

TEST_F(ControllerTest, StandsOnGroundAndReportsItAsHit) {
    GameObject* ground = Box("Terrain", {0, -0.5f, 0}, {20, 1, 20});
    CharacterController* cc = Walker({0, 0.5f, 0});
    // The ground's top is at -0.5 + 0.5 = 0, so only 0.5 m of this 1 m move can be made. The hit's
    // moveLength is still 1: the length asked for, not the length travelled.
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.02f) << "fell onto the ground and stopped";
    ASSERT_EQ(recorder->hits.size(), 1u);
    const ControllerColliderHit& hit = recorder->hits[0];
    EXPECT_EQ(hit.gameObject(), ground);
    EXPECT_EQ(hit.controller, cc);
    ExpectNear(hit.normal, Vec3::up(), 1e-3f, "ground normal");
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    ExpectNear(hit.moveDirection, Vec3::down(), 1e-5f);
    EXPECT_FLOAT_EQ(hit.moveLength, 1.0f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* wall = Box("Wall", {0, 1, 3}, {20, 2, 1});  // face at z = 2.5
    CharacterController* cc = Walker({0, 0, 0});
    // Unblocked, this walk would end at x = 2, z = 4. At 0.04 m per frame z reaches its limit of
    // 2.1 after about 53 frames, and the rest must slide.
    Walk(cc, {1, 0, 2}, 100);  // two seconds heading into the wall at an angle
    Vec3 p = cc->transform()->position();
    EXPECT_NEAR(p.z, 2.5f - 0.4f, 0.03f) << "stopped at the wall";
    EXPECT_GT(p.x, 1.8f) << "kept sliding along it";
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_TRUE(cc->collisionFlags() & kCollisionSides);
    EXPECT_TRUE(cc->isGrounded());
    bool wallHit = false;
    for (const auto& h : recorder->hits)
        if (h.gameObject() == wall) {
            wallHit = true;
            EXPECT_NEAR(h.normal.z, -1.0f, 1e-2f);
        }
    EXPECT_TRUE(wallHit);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 0.05f) << "velocity is the movement actually made";
    EXPECT_NEAR(cc->velocity().x, 1.0f, 0.05f);
}

TEST_F(ControllerTest, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.5f, false}}) {
        // A fresh world per case keeps the previous step and walker out of the scene. Steps() and
        // Walk() advance the fixture's own world, so the loop below repeats Walk's body with
        // w.Step().
        TestWorld w(1u, 0.02f);
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Box("Step", {0, c.height * 0.5f, 5}, {10, c.height, 6});  // front face at z = 2
        CharacterController* cc = Walker({0, 0, 0});
        ASSERT_FLOAT_EQ(cc->stepOffset(), 0.3f);
        // 150 frames of 0.04 m reach z = 6 when nothing blocks, on top of the step, which spans z
        // = 2 to 8. A blocked capsule stops one radius short of the face, at 2 - 0.4 = 1.6.
        for (int i = 0; i < 150; ++i) {
            cc->Move(Vec3(0, 0, 2) * 0.02f + Vec3(0, -0.02f, 0));
            w.Step();
        }
        Vec3 p = cc->transform()->position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 0.02f) << c.height;
            EXPECT_GT(p.z, 4.0f) << c.height;
            EXPECT_TRUE(cc->isGrounded()) << c.height;
        } else {
            EXPECT_GT(p.z, 1.5f) << c.height;
            EXPECT_LT(p.z, 2.0f - 0.38f) << c.height << " m blocks";
            EXPECT_NEAR(p.y, 0.0f, 0.02f) << c.height;
        }
    }
}

TEST_F(ControllerTest, StaysGroundedWalkingUpAndDownASlope) {
    // A 20-degree ramp rising along +Z from z = 0, as terrain: 20 m long, tan(20) * 20 = 7.28 m high.
    const float rise = std::tan(20.0f * Mathf::Deg2Rad) * 20.0f;
    Terrain("Terrain", {-10, 0, 0}, {20, rise, 20}, 11, [](int, int z) { return z / 10.0f; });
    CharacterController* cc = Walker({0, 0.2f, 1});
    cc->Move({0, -1, 0});
    ASSERT_TRUE(cc->isGrounded());
    for (int i = 0; i < 200; ++i) {  // up at 3 m/s, without any gravity: the step offset keeps contact
        cc->Move(Vec3(0, 0, 3) * 0.02f);
        Steps(1);
        ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
        Vec3 p = cc->transform()->position();
        // Feet touch the slope where the capsule's rounded bottom meets it, not under its centre.
        float surface = std::tan(20.0f * Mathf::Deg2Rad) * p.z;
        // A sphere of radius r resting on the slope has its centre r / cos(20) above the surface,
        // measured vertically, and its lowest point r below that: 0.4 / 0.94 - 0.4 = 0.026 m.
        float capOffset = 0.4f / std::cos(20.0f * Mathf::Deg2Rad) - 0.4f;
        ASSERT_NEAR(p.y, surface + capOffset, 0.03f) << "frame " << i;
    }
    float top = cc->transform()->position().z;
    EXPECT_GT(top, 12.0f);
    for (int i = 0; i < 150; ++i) {  // and back down
        // These moves are level, so staying grounded needs Move() itself to lower the capsule onto
        // the slope. 150 frames of 0.06 m ask for 9 m, of which more than 8 must be made.
        cc->Move(Vec3(0, 0, -3) * 0.02f);
        Steps(1);
        ASSERT_TRUE(cc->isGrounded()) << "down, frame " << i;
    }
    EXPECT_LT(cc->transform()->position().z, top - 8.0f);
}

TEST_F(ControllerTest, CannotWalkUpASlopeSteeperThanTheLimit) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ramp = Box("Ramp", {0, 0, 6}, {10, 1, 8});
    ramp->transform()->SetEulerAngles({-60, 0, 0});  // rises steeply along +Z
    CharacterController* cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 2}, 150);
    EXPECT_LT(cc->transform()->position().y, 0.35f) << "at most a step's height up the face";
}

TEST_F(ControllerTest, EntersTriggersAndBlocksDynamicBodies) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* water = Box("Water", {0, 0.5f, 4}, {10, 1, 2});
    water->GetComponent<BoxCollider>()->SetIsTrigger(true);
    water->tag = "Water";
    CharacterController* cc = Walker({0, 0, 0});
    Walk(cc, {0, 0, 2}, 150);
    EXPECT_NEAR(cc->transform()->position().z, 6.0f, 0.01f) << "walked through the trigger";
    EXPECT_EQ(recorder->entered, std::vector<std::string>{"Water"});
    for (const auto& h : recorder->hits) EXPECT_NE(h.gameObject(), water) << "triggers are not hit";

    // The capsule's top is at y = 2, so a ball balanced there has its centre near 2.3; lying on
    // the floor it would be at 0.3.
    GameObject* ball = Ball("Ball", {cc->transform()->position().x, 3, cc->transform()->position().z}, 0.3f);
    Body(ball);
    world.StepSeconds(2.0f);
    EXPECT_GT(ball->transform()->position().y, 1.9f) << "a ball dropped on the angler's head does not fall through";
}

TEST_F(ControllerTest, DisabledControllerDoesNotMove) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterController* cc = Walker({0, 0, 0});
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), kCollisionNone);
    ExpectNear(cc->transform()->position(), Vec3::zero(), 1e-6f);
    // The ray runs at y = 1, through the middle of the capsule and above the floor, so the floor
    // cannot be what it hits.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit)) << "and is no collider either";
}

}  // namespace
}  // namespace tl::testing

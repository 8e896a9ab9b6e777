/*
 * Tests rigid bodies end to end: bodies fall, rest, get pushed, teleport and lose their support,
 * and the results are read back through both Rigidbody and Transform. Helpers build boxes, balls
 * and terrain, and expected heights follow from geometry as the top of the support plus half the
 * body's height. Transform changes made between steps are picked up by the next step. The last
 * test runs a whole scene twice and demands identical bits.
 */
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tl::testing {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallingBodiesComeToRestOnBoxesAndTerrain) {
    struct Case {
        const char* what;
        bool terrain;
        bool sphere;
        float restY;  // expected height of the body's centre
    };
    // The box floor's top is at 0 and the terrain's at 0.25 * 4 = 1, so restY adds half the cube's
    // edge (0.5) or the ball's radius (0.25) to that.
    const Case cases[] = {
        {"cube on a box floor", false, false, 0.5f},
        {"ball on a box floor", false, true, 0.25f},
        {"cube on terrain", true, false, 1.0f + 0.5f},
        {"ball on terrain", true, true, 1.0f + 0.25f},
    };
    for (const Case& c : cases) {
        // A separate world for each case keeps one case's floor and body out of the next.
        TestWorld w(1u, 0.02f);
        if (c.terrain) {
            // Flat at a quarter of its 4 m height, corner below and behind the drop point.
            Terrain("Terrain", {-10, 0, -10}, {20, 4, 20}, 9, [](int, int) { return 0.25f; });
        } else {
            Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        }
        GameObject* go = c.sphere ? Ball("Body", {0.3f, 4, -0.2f}, 0.25f) : Box("Body", {0.3f, 4, -0.2f}, {1, 1, 1});
        Rigidbody* rb = Body(go);
        // The drop of roughly 3.5 m takes under a second, which leaves about four seconds to
        // settle and fall asleep.
        w.StepSeconds(5.0f);
        EXPECT_NEAR(go->transform()->position().y, c.restY, 0.03f) << c.what;
        EXPECT_LT(rb->velocity().magnitude(), 0.05f) << c.what;
        // Near a seam between terrain triangles a landing ball may roll a little before it settles.
        EXPECT_NEAR(go->transform()->position().x, 0.3f, 0.15f) << c.what << ": lands where it fell";
        EXPECT_NEAR(go->transform()->position().z, -0.2f, 0.15f) << c.what;
        EXPECT_TRUE(rb->IsSleeping()) << c.what << ": a resting body falls asleep";
    }
}

TEST_F(BodyTest, FallMatchesGravityWhileFree) {
    GameObject* go = Ball("Ball", {0, 100, 0}, 0.5f);
    Rigidbody* rb = Body(go);
    Steps(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    // Integrating in 0.02 s steps can differ from the exact 4.905 m fall by about 9.81 * 0.02 / 2
    // = 0.1 m, so the tolerance is wider than that.
    EXPECT_NEAR(go->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);

    GameObject* still = Ball("Floating", {5, 100, 0}, 0.5f);
    Body(still)->SetUseGravity(false);
    Steps(25);
    EXPECT_FLOAT_EQ(still->transform()->position().y, 100.0f) << "no gravity, no fall";
}

TEST_F(BodyTest, ForcesDragAndVelocityChanges) {
    // With gravity off, speeds come only from the forces and velocities set here.
    Physics::SetGravity(Vec3::zero());
    GameObject* a = Ball("A", {0, 0, 0}, 0.5f);
    Rigidbody* ra = Body(a, 2.0f);
    ra->AddForce({4, 0, 0}, ForceMode::Impulse);  // 4 N s on 2 kg
    // No step has run yet: an impulse changes the velocity at once, by 4 / 2 = 2 m/s.
    EXPECT_NEAR(ra->velocity().x, 2.0f, 1e-5f);
    ra->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(ra->velocity().z, 1.0f, 1e-5f);

    GameObject* b = Ball("B", {10, 0, 0}, 0.5f);
    Rigidbody* rb = Body(b, 2.0f);
    Steps(1);
    // A force lasts for one step and has to be added again before each. 10 N on 2 kg is 5 m/s², or
    // 5 m/s after 50 steps of 0.02 s.
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({0, 10, 0}, ForceMode::Force);  // 10 N on 2 kg for one second
        Steps(1);
    }
    EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-3f);

    GameObject* c = Ball("C", {20, 0, 0}, 0.5f);
    Rigidbody* rc = Body(c);
    rc->SetDrag(1.0f);
    rc->SetVelocity({10, 0, 0});
    Steps(1);
    // Expects 10 / 1.02 = 9.804. Scaling by 1 - drag * dt would give 9.8, which the 1e-3 tolerance
    // rejects.
    EXPECT_NEAR(rc->velocity().x, 10.0f / (1.0f + 0.02f), 1e-3f) << "drag scales speed by 1/(1+drag*dt) a step";
}

TEST_F(BodyTest, KinematicBodiesFollowTransformsAndPushDynamicOnes) {
    GameObject* paddle = Box("Paddle", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* kin = Body(paddle);
    kin->SetIsKinematic(true);
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ball = Ball("Ball", {2, 0.25f, 0}, 0.25f);
    Rigidbody* rb = Body(ball);
    Steps(10);
    EXPECT_NEAR(paddle->transform()->position().y, 0.5f, 1e-5f) << "kinematic bodies ignore gravity";

    // MovePosition sweeps towards the ball at 5 m/s; the ball is knocked along +X.
    Vec3 p = paddle->transform()->position();
    // Each step asks for 0.1 m in 0.02 s, which is 5 m/s. The paddle's face starts at 0.5 and the
    // ball's near side at 1.75, so they meet after about 13 of the 30 steps.
    for (int i = 0; i < 30; ++i) {
        p.x += 0.1f;
        kin->MovePosition(p);
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 3.0f, 1e-4f) << "the transform follows MovePosition";
    EXPECT_NEAR(kin->velocity().x, 5.0f, 0.01f) << "a kinematic body moved by MovePosition has that speed";
    EXPECT_GT(ball->transform()->position().x, 3.2f);
    EXPECT_GT(rb->velocity().x, 0.5f);

    // A transform teleport carries no speed.
    paddle->transform()->SetPosition({-10, 0.5f, 0});
    Steps(1);
    EXPECT_NEAR(kin->position().x, -10.0f, 1e-5f);
    // The jump covers 13 m in one step, so a speed worked out from it would be 650 m/s.
    // SetPosition must not be treated like MovePosition.
    EXPECT_LT(kin->velocity().magnitude(), 1e-4f);
}

TEST_F(BodyTest, DynamicBodyTeleportedByItsTransformKeepsItsSpeed) {
    Physics::SetGravity(Vec3::zero());
    GameObject* go = Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Body(go);
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    go->transform()->SetPosition({50, 7, 0});
    Steps(1);
    // The step starts from the new position and adds 1 m/s * 0.02 s = 0.02, so the jump itself
    // must not feed into the velocity.
    EXPECT_NEAR(go->transform()->position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().y, 7.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, MovedAndRemovedStaticCollidersUpdate) {
    GameObject* shelf = Box("Shelf", {0, 1.5f, 0}, {4, 1, 4});
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* go = Box("Crate", {0, 4, 0}, {1, 1, 1});
    Body(go);
    world.StepSeconds(3.0f);
    // The shelf's top is at 2, so the crate's centre rests at 2.5. The later stages assume it
    // really landed there, hence ASSERT.
    ASSERT_NEAR(go->transform()->position().y, 2.5f, 0.03f);

    shelf->transform()->SetPosition({0, 0.5f, 0});  // lowered by a metre, under a sleeping crate
    world.StepSeconds(3.0f);
    EXPECT_NEAR(go->transform()->position().y, 1.5f, 0.03f) << "the crate follows the moved shelf down";

    // The crate has come to rest again, so removing its support must wake it; otherwise it would
    // stay hanging at 1.5.
    shelf->GetComponent<BoxCollider>()->SetEnabled(false);
    world.StepSeconds(3.0f);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.03f) << "a disabled collider no longer holds it";
}

TEST_F(BodyTest, ChildCollidersBelongToTheBody) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    // The body is created before its child balls are attached and has no collider of its own, so
    // it has to take on colliders that join the hierarchy later.
    Rigidbody* rb = Body(root);
    // Without this the pair could tip over, and the root would not stay level above the balls.
    rb->SetFreezeRotation(true);
    GameObject* left = Ball("Left", {0, 0, 0}, 0.25f);
    left->transform()->SetParent(root->transform(), false);
    left->transform()->SetLocalPosition({-1, -0.5f, 0});
    GameObject* right = Ball("Right", {0, 0, 0}, 0.25f);
    right->transform()->SetParent(root->transform(), false);
    right->transform()->SetLocalPosition({1, -0.5f, 0});
    world.StepSeconds(3.0f);
    // The balls' centres rest at their radius, 0.25, and the root sits 0.5 above them, giving
    // 0.75.
    EXPECT_NEAR(root->transform()->position().y, 0.75f, 0.03f) << "rests on its child balls, 0.5 m below it";
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    ExpectNear(right->transform()->position(), root->transform()->position() + Vec3(1, -0.5f, 0), 1e-4f,
               "children ride along");
}

TEST_F(BodyTest, SameInputsGiveTheSameResults) {
    auto run = [] {
        TestWorld w(7u, 0.02f);
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 6; ++i) {
            GameObject* go = Box("Crate", {0.1f * i, 1.0f + 1.1f * i, 0.05f * i}, {1, 1, 1});
            go->transform()->SetEulerAngles({10.0f * i, 20.0f * i, 5.0f});
            // Tilts, spins and offsets differ from crate to crate, so the run exercises uneven
            // contacts instead of a neat stack.
            Body(go)->SetAngularVelocity({0.3f, 0.1f * i, 0});
            bodies.push_back(go);
        }
        w.StepSeconds(3.0f);
        std::vector<float> out;
        for (GameObject* go : bodies) {
            Vec3 p = go->transform()->position();
            Quat q = go->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // The first run finishes and destroys its world before the second starts, so both begin from
    // the same state.
    std::vector<float> a = run(), b = run();
    // memcmp reads a.size() floats from both buffers, so the sizes must match before it runs.
    ASSERT_EQ(a.size(), b.size());
    // Compares bits rather than values, so even a last-digit difference or 0 against -0 fails.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "bit-identical reruns";
}

}  // namespace
}  // namespace tl::testing

/*
 * Checks the math types against values worked out by hand, which fixes the conventions other code
 * relies on: +Z is forward, +Y is up, angles are in degrees and Euler angles read back in 0 to
 * 360. Scalars run through a table, while vectors go through ExpectVec, which compares each
 * component within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace tl;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, ScalarHelpersAgainstWorkedValues) {
    struct Case { float got, want; const char* what; };
    float vel = 0;
    // PingPong with length 2 repeats every 4, so 3 gives 4 - 3 = 1, while 5 wraps to 1 and is
    // rising again. Angle helpers take the shorter way round, so 350 to 10 is +20, not -340.
    const Case cases[] = {
        {Mathf::MoveTowards(0, 10, 3), 3, "move towards"},
        {Mathf::MoveTowards(9, 10, 3), 10, "move towards does not overshoot"},
        {Mathf::PingPong(3, 2), 1, "ping-pong on the way back"},
        {Mathf::PingPong(5, 2), 1, "ping-pong second lap"},
        {Mathf::PingPong(0.5f, 2), 0.5f, "ping-pong rising"},
        {Mathf::Lerp(2, 4, 0.25f), 2.5f, "lerp"},
        {Mathf::Lerp(2, 4, 2.0f), 4, "lerp clamps"},
        {Mathf::LerpUnclamped(2, 4, 2.0f), 6, "lerp unclamped"},
        {Mathf::InverseLerp(2, 4, 3), 0.5f, "inverse lerp"},
        {Mathf::DeltaAngle(350, 10), 20, "delta angle across 0"},
        {Mathf::DeltaAngle(10, 350), -20, "delta angle backwards"},
        {Mathf::MoveTowardsAngle(350, 10, 5), 355, "move towards angle"},
        {Mathf::Repeat(-1, 3), 2, "repeat negative"},
        {static_cast<float>(Mathf::RoundToInt(2.5f)), 2, "halves round to even"},
        {static_cast<float>(Mathf::RoundToInt(3.5f)), 4, "halves round to even (up)"},
        {Mathf::Sign(0), 1, "sign of zero"},
        {Mathf::SmoothDamp(0, 10, vel, 0.3f, 0.02f), 0.0796f, "smooth damp first step"},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-3) << c.what;
}

// The case with both roll and yaw tells the orders apart: roll first takes right to up, which yaw
// leaves alone, whereas yaw first would end at back.
TEST(Math, EulerAnglesFollowZThenXThenY) {
    // A 90-degree yaw turns forward into right; a 90-degree pitch turns forward into down.
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3::right(), Vec3::up());
    // Z applies first: roll then yaw.
    ExpectVec(Quat::Euler(0, 90, 90) * Vec3::right(), Vec3::up());
    // Pitches stay away from 90 degrees, where yaw and roll turn about the same axis and the
    // original angles can't be recovered.
    const Vec3 round[] = {{10, 20, 30}, {350, 45, 0}, {30, 200, 300}, {0, 0, 0}};
    for (Vec3 e : round) ExpectVec(Quat::Euler(e).eulerAngles(), e, 1e-2f);
    // Negative angles come back with 360 added, so -10 reads as 350 and -90 as 270.
    ExpectVec(Quat::Euler(-10, -90, 0).eulerAngles(), {350, 270, 0}, 1e-2f);
}

TEST(Math, LookRotationAnglesAndDistances) {
    Quat q = Quat::LookRotation({1, 0, 1});
    EXPECT_NEAR(q.eulerAngles().y, 45, 1e-3);
    ExpectVec(q * Vec3::up(), Vec3::up());
    EXPECT_NEAR(Quat::LookRotation({0, -1, 1}).eulerAngles().x, 45, 1e-3) << "looking down is positive pitch";
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
    EXPECT_NEAR(Vec3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vec3::up()), 90, 1e-4);
    // Height is ignored: the offsets 3 and 4 on X and Z give 5, despite the 12 units between the Y
    // values.
    EXPECT_NEAR(Vec3::HorizontalDistance({0, 5, 0}, {3, -7, 4}), 5, 1e-5);
    ExpectVec(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 30, 0)), 30, 1e-3);
    ExpectVec(Quat::Slerp(Quat::identity(), Quat::Euler(0, 90, 0), 0.5f).eulerAngles(), {0, 45, 0}, 1e-2f);
}

TEST(Math, MatricesInvertAndProject) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
    ExpectVec(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
    Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // Visible points have positive z here, and after the divide by w the near plane lands on -1
    // and the far plane on 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1, 1e-4);
    Color c;
    EXPECT_TRUE(Color::ParseHtml("#ff8000", c));
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-5);
    EXPECT_FALSE(Color::ParseHtml("#ff80zz", c));
}

}  // namespace

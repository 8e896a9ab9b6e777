// Aiming, casting, the flight, drawing the tackle in, the drag and lifting out.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "fishing/FishManager.h"
#include "fishing/FishZone.h"
#include "fishing/FishingScript.h"
#include "fishing/Podbierak.h"
#include "fishing/SteeringWheel.h"
#include "fishing/WaterFxWave.h"
#include "engine/render/Camera.h"
#include "fishing/OriginJoystick.h"
#include "tests/fishing/controller/FishingTestScene.h"

using namespace tl;
using tl::testing::TestWorld;
using fishing_test::FishingTestScene;
using fishing_test::kWaterY;

namespace {

// Expected values use it to turn rates per second into one step's share, so it has to agree with
// the step length of a default TestWorld.
constexpr int kFps = 30;

// One target with the cast it has to choose. The signs carry the side: a positive x expects a
// positive bendDir, a negative x a negative one, and x = 0 expects 0.
struct CastCase {
    const char* name;
    Vec3 offset;  // target from the angler, in the angler's frame (it faces +Z)
    FishingMode mode;
    float bend;
    float bendDir;
};

// Both limits are tested on the spot. Exactly 10 m already counts as long while 9.99 m does not,
// and x = 0 falls to the left cast. The slanted offsets are 3-4-5 triangles: (3, 4) is 5 m away,
// and (6, 8) is exactly 10 m, which makes it a long cast although z alone is under 10.
TEST(Cast, DistanceAndSideChooseTheCast) {
    const CastCase cases[] = {
        {"exactly 10 m ahead is a long cast", {0, 0, 10.0f}, FishingMode::Throwing, 30, 0},
        {"9.99 m ahead is a side cast", {0, 0, 9.99f}, FishingMode::ThrowingLeft, 20, 0},
        {"x exactly 0 goes left", {0, 0, 5.0f}, FishingMode::ThrowingLeft, 20, 0},
        {"right of the angler", {3.0f, 0, 4.0f}, FishingMode::ThrowingRight, 20, 15},
        {"left of the angler", {-3.0f, 0, 4.0f}, FishingMode::ThrowingLeft, 20, -15},
        {"long and to the right", {6.0f, 0, 8.0f}, FishingMode::Throwing, 30, 12},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, because pressing the cast button leaves the angler in a
        // casting mode that would affect the next case.
        TestWorld world;
        FishingTestScene s(world);
        // The target is written directly instead of being aimed at, so the distance is the table's
        // own and not the result of a tap on the water. The offset is added without rotation,
        // which holds only while the angler faces +Z.
        s.fishing->throwPoint = s.angler->transform()->position() + c.offset;
        s.PressCast();
        EXPECT_EQ(s.fishing->Mode, c.mode);
        EXPECT_FLOAT_EQ(s.fishing->rod_bend_by_throw, c.bend);
        EXPECT_NEAR(s.fishing->rod_bend_by_throw_dir, c.bendDir, 1e-4f);
    }
}

TEST(Cast, FlightStartsOneSecondAfterTheButtonAndFliesLevelUntilTheLastFourMetres) {
    TestWorld world;
    FishingTestScene s(world);
    const Vec3 target = s.WaterPoint(16.0f);
    s.Aim(target);
    ASSERT_NEAR(Vec3::Distance(s.fishing->throwPoint, target), 0.0f, 0.05f) << "the aim lands on the water";
    s.PressCast();
    // The start is bracketed by 28 steps (0.93 s) without flight and 31 steps (1.03 s) with it,
    // which leaves a step of play for the scheduled start.
    s.Step(kFps - 2);
    EXPECT_FALSE(s.fishing->isTrowFly);
    s.Step(3);
    EXPECT_TRUE(s.fishing->isTrowFly);
    EXPECT_FALSE(s.joystick->gameObject()->activeSelf()) << "the joystick hides during the flight";
    EXPECT_EQ(s.fishing->Mode, FishingMode::Fishing);

    const Vec3 aim = s.fishing->throwPoint;
    const float startY = s.floatPoint->transform()->position().y;
    float lastY = startY;
    bool dropping = false;
    while (s.fishing->isTrowFly) {
        // The position before the step decides which rule applies, since a step that starts more
        // than 4 m out must still be level even if it ends nearer.
        const Vec3 before = s.floatPoint->transform()->position();
        const float h = Vec3::HorizontalDistance(before, aim);
        s.Step();
        const Vec3 p = s.floatPoint->transform()->position();
        if (h > 4.0f) {
            EXPECT_FLOAT_EQ(p.y, startY) << "level flight at " << h << " m";
        } else {
            dropping = true;
            EXPECT_LE(p.y, lastY + 1e-5f);
            // Straight line down to the target.
            const Vec3 toTarget = aim - before, moved = p - before;
            // A move of almost zero length has no usable direction, so the angle is checked only
            // for real movement.
            if (moved.magnitude() > 1e-4f) EXPECT_NEAR(Vec3::Angle(toTarget, moved), 0.0f, 0.5f);
        }
        lastY = p.y;
        // Ends the test if the tackle never lands; otherwise the loop would run for ever.
        ASSERT_LT(s.world.engine().time.frameCount, 2000);
    }
    // Without this a flight that stayed level to the end would pass, because the checks of the
    // descent would never have run.
    EXPECT_TRUE(dropping);
    EXPECT_NEAR(Vec3::Distance(s.floatPoint->transform()->position(), aim), 0.0f, 1e-3f);
    EXPECT_TRUE(s.fishing->isFishingMode);
    EXPECT_TRUE(s.joystick->gameObject()->activeSelf());
    // On landing the line length equals the straight distance from the line point to the target,
    // so drawing in starts with no line difference.
    EXPECT_NEAR(s.fishing->virtual_rope_lenght,
                Vec3::Distance(s.fishing->linePoint->transform()->position(), aim), 1e-3f);
    EXPECT_EQ(GameObject::FindObjectsOfType<WaterFxWave>().size(), 1u) << "one ring where the tackle lands";
}

TEST(Cast, AimingTakesOnlyWaterAndOnlyWhenIdle) {
    TestWorld world;
    FishingTestScene s(world);
    const Vec3 water = s.WaterPoint(12.0f);
    s.Aim(water);
    ASSERT_TRUE(s.fishing->currentThrowUiCurrsor);
    ASSERT_TRUE(s.throwButton->activeSelf());
    const Vec3 chosen = s.fishing->throwPoint;

    // A tap on land takes away the marker and the cast button but not the stored target, so
    // throwPoint by itself does not tell whether a cast is on offer.
    s.Aim({0.5f, 0.0f, 3.0f});  // the shore below the rod
    EXPECT_FALSE(s.fishing->currentThrowUiCurrsor) << "a tap on land removes the marker";
    EXPECT_FALSE(s.throwButton->activeSelf());
    EXPECT_EQ(s.fishing->throwPoint, chosen) << "the target stays";

    // Aiming at the same water again brings the marker back, so the next check can show that a tap
    // out of reach leaves it there, unlike a tap on land.
    s.Aim(water);
    s.Aim(s.WaterPoint(40.0f));  // beyond the rod's reach
    EXPECT_TRUE(s.fishing->currentThrowUiCurrsor);
    EXPECT_EQ(s.fishing->throwPoint, chosen) << "beyond the reach nothing changes";

    s.PressCast();
    s.Aim(s.WaterPoint(8.0f, 3.0f));
    EXPECT_EQ(s.fishing->throwPoint, chosen) << "no aiming once the cast has begun";
}

TEST(Cast, DistanceReadOutShowsTwoDecimals) {
    TestWorld world;
    FishingTestScene s(world);
    ASSERT_TRUE(s.Cast(s.WaterPoint(13.0f)));
    s.Step();
    // The read-out is compared with the horizontal distance from the attach point to the float,
    // not with the 13 m asked for, which was measured from another place.
    const float d = Vec3::HorizontalDistance(s.floatPoint->transform()->position(), s.attach()->transform()->position());
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f m", static_cast<double>(d));
    EXPECT_EQ(s.distanceText->text, expected);
    EXPECT_NE(s.distanceText->text.find(" m"), std::string::npos);
}

// A tackle on the water with a chosen line difference, for one frame of drawing in.
struct Draw {
    FishingTestScene& s;
    float before = 0;  // horizontal distance of the tackle from the attach point
    // Line length left by Setup; the tests subtract it from the length after the step to see how
    // much line was given or wound in.
    float virtualBefore = 0;

    // lineDifference is how much shorter the line is than the straight distance to the tackle.
    // With 14 m between them and a difference of 1, the line is set to 13 m and the tackle is
    // pulled. Call it after the cast has landed, since it measures from where the tackle lies now.
    void Setup(bool hooked, float drag, float lineDifference) {
        s.fish->next_take_time = 1000.0f;  // no bites in the way
        FishManager::isCatch() = hooked;
        s.fish->fish_weight = 0.5f;
        s.drag->SetValue(drag);
        const Vec3 fp = s.floatPoint->transform()->position(), at = s.attach()->transform()->position();
        // The line is measured in all three dimensions because the attach point is above the
        // water, while the tackle's progress is measured horizontally.
        s.fishing->virtual_rope_lenght = Vec3::Distance(fp, at) - lineDifference;
        virtualBefore = s.fishing->virtual_rope_lenght;
        before = Vec3::HorizontalDistance(fp, at);
    }
    // Positive when the tackle has come closer to the attach point since Setup.
    float Moved() const {
        return before - Vec3::HorizontalDistance(s.floatPoint->transform()->position(), s.attach()->transform()->position());
    }
};

// The expected rates follow simple rules. With a fish on, the line given is 5 x (1 - drag), so
// drag 0.85 gives 0.75 m/s, but from 0.9 on it is 0 instead of the 0.5 the formula would yield.
// The tackle comes in at 1 + 2 x drag with a fish, 2.7 m/s at 0.85, and at 2 x drag without one,
// which is why drag 0 leaves it lying.
TEST(Reel, DragDecidesWhetherTheReelGivesLineAndHowFastTheTackleComes) {
    struct Case {
        const char* name;
        bool hooked;
        float drag;
        float giveRate;  // m/s of line given
        float drawRate;  // m/s the tackle comes in, with line_strenght 1
    };
    const Case cases[] = {
        {"fish, drag 0: gives 5 m/s, draws 1 m/s", true, 0.0f, 5.0f, 1.0f},
        {"fish, drag 0.85 gives line", true, 0.85f, 0.75f, 2.7f},
        {"fish, drag 0.9 never gives line", true, 0.9f, 0.0f, 2.8f},
        {"fish, drag 0.95 never gives line", true, 0.95f, 0.0f, 2.9f},
        {"no fish, drag 0: not drawn at all", false, 0.0f, 0.0f, 0.0f},
        {"no fish, drag 0.5", false, 0.5f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        FishingTestScene s(world);
        ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
        Draw draw{s};
        draw.Setup(c.hooked, c.drag, 1.0f);
        s.Step();
        // One step was made, so each rate is scaled to a thirtieth of a second: 2.7 m/s becomes
        // 0.09 m.
        const float dt = 1.0f / kFps;
        EXPECT_NEAR(s.fishing->virtual_rope_lenght - draw.virtualBefore, c.giveRate * dt, 1e-3f);
        EXPECT_NEAR(draw.Moved(), c.drawRate * dt, 1e-3f);
        EXPECT_FLOAT_EQ(s.fishing->line_strenght, 1.0f);
    }
}

TEST(Reel, CrankingShortensTheLineOnlyWithinSixMetresOfSlack) {
    // One value on each side of the 6 m limit.
    for (float difference : {5.9f, 6.5f}) {
        SCOPED_TRACE(difference);
        TestWorld world;
        FishingTestScene s(world);
        ASSERT_TRUE(s.Cast(s.WaterPoint(15.0f)));
        Draw draw{s};
        draw.Setup(false, 0.0f, difference);  // drag 0: the tackle itself stays put
        s.wheel->velocity = 0.5f;
        s.Step();
        const float crank = 0.5f - 0.5f / kFps;  // the released crank slows by 0.5 per second
        // The crank's speed after slowing is 0.4833, and 0.4833 x 15 / 30 takes about 0.242 m off
        // the line in this step. Beyond 6 m the length must not change at all.
        const float expected = difference <= 6.0f ? -crank * 15.0f / kFps : 0.0f;
        EXPECT_NEAR(s.fishing->virtual_rope_lenght - draw.virtualBefore, expected, 1e-3f);
        // Setup had put 1000 here, so 5 shows that cranking rewrote the time. It does so in the
        // 6.5 m case too, where no line is wound in.
        EXPECT_FLOAT_EQ(s.fish->next_take_time, 5.0f) << "reeling float tackle keeps bites away";
    }
}

// Both limits are strict on the side of lifting out: the distance must be under 1.2 m and a hooked
// fish must weigh less than 1.2 kg. At 1.2 kg the tackle stays in the water and the net is shown
// instead.
TEST(Reel, PullOutAtUnderOnePointTwoMetresAndTheNetFromOnePointTwoKilograms) {
    struct Case {
        const char* name;
        float distance;
        bool hooked;
        float weight;
        bool pulled;
        bool net;
    };
    const Case cases[] = {
        {"exactly 1.2 m stays", 1.2f, false, 0, false, false},
        {"just under 1.2 m comes out", 1.19f, false, 0, true, false},
        {"a 1.19 kg fish is lifted out", 1.0f, true, 1.19f, true, false},
        {"a 1.2 kg fish goes to the net", 1.0f, true, 1.2f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        FishingTestScene s(world);
        ASSERT_TRUE(s.Cast(s.WaterPoint(6.0f)));
        s.fish->next_take_time = 1000.0f;
        FishManager::isCatch() = c.hooked;
        // The tackle is put straight ahead of the attach point at water height. Rounding can make
        // the measured distance fall just short of the one asked for, so z is nudged up one float
        // at a time until it does not; otherwise the "exactly 1.2 m" case could count as under the
        // limit.
        const Vec3 at = s.attach()->transform()->position();
        Vec3 fp{at.x, kWaterY, at.z + c.distance};
        while (Vec3::HorizontalDistance(fp, at) < c.distance) fp.z = std::nextafter(fp.z, 100.0f);
        s.floatPoint->transform()->SetPosition(fp);
        s.fishing->virtual_rope_lenght = Vec3::Distance(fp, at) + 1.0f;  // slack: nothing moves
        s.fish->fish_weight = c.weight;
        s.Step();
        // Lifting out ends fishing mode, so a cleared flag means the tackle was pulled.
        EXPECT_EQ(!s.fishing->isFishingMode, c.pulled);
        EXPECT_EQ(s.net->gameObject()->activeSelf(), c.net);
    }
}

TEST(Reel, WaterRingOnceOnlyWhileNoRingIsOnTheWater) {
    TestWorld world;
    FishingTestScene s(world);
    const Vec3 p = s.WaterPoint(8.0f);
    EXPECT_TRUE(s.fishing->AddWaterCircleFxOnce(p, 1.5f));
    // The step lets the first ring live through a frame, so the refusal that follows is about a
    // ring already on the water.
    s.Step();
    EXPECT_FALSE(s.fishing->AddWaterCircleFxOnce(p, 1.5f));
    auto rings = GameObject::FindObjectsOfType<WaterFxWave>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_FLOAT_EQ(rings[0]->transform()->localScale().x, 1.5f);
    // The ring lies 1 cm above the water surface.
    EXPECT_NEAR(rings[0]->transform()->position().y, kWaterY + 0.01f, 1e-4f);
    s.Step(3 * kFps);  // the ring has gone
    EXPECT_TRUE(s.fishing->AddWaterCircleFxOnce(p, 1.5f));
}

TEST(Walk, JoystickWalksTheAnglerAndRemovesTheCastMarker) {
    TestWorld world;
    FishingTestScene s(world);
    s.fishing->WalkingSpeed = 3.0f;  // metres per second of full stick
    s.Aim(s.WaterPoint(12.0f));
    ASSERT_TRUE(s.fishing->currentThrowUiCurrsor);
    const Vec3 start = s.angler->transform()->position();
    // Backwards leads away from the water, so the angler's z has to fall.
    s.joystick->virtualAxes = {0, -1};  // backwards, onto the shore
    s.Step(10);
    EXPECT_EQ(s.fishing->Mode, FishingMode::Walking);
    EXPECT_FALSE(s.fishing->currentThrowUiCurrsor);
    EXPECT_LT(s.angler->transform()->position().z, start.z);
    s.joystick->virtualAxes = {0, 0};
    s.Step(2);
    EXPECT_EQ(s.fishing->Mode, FishingMode::Idle);
}

}  // namespace

namespace {

TEST(Rope, RestValuesAreTakenAtCreationAndShapingRebuildsOnlyOnChange) {
    TestWorld world;
    FishingTestScene s(world);
    ASSERT_TRUE(s.line);
    EXPECT_EQ(s.fishing->startLineSegments_1, 12);
    EXPECT_EQ(s.fishing->startLineSegments_2, 3);
    EXPECT_FLOAT_EQ(s.fishing->startLineDiameter, 0.004f);
    EXPECT_FLOAT_EQ(s.fishing->startLineLenght, 1.22f) << "the rod's rest length";

    // Only differences in the rebuild counter are checked, so rebuilds made while the scene was
    // set up do not matter.
    int rebuilds = s.line->rebuildCount();
    s.fishing->SetRopeSegmentsLink(12, 3);
    EXPECT_EQ(s.line->rebuildCount(), rebuilds) << "the same counts rebuild nothing";
    // Both counts change in one call and cost a single rebuild, done at once without a step.
    s.fishing->SetRopeSegmentsLink(10, 1);
    EXPECT_EQ(s.line->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(s.line->nodes[0].linkCount, 10);
    EXPECT_EQ(s.line->nodes[1].linkCount, 1);
    s.fishing->RestartRopeSegmentsLink();
    EXPECT_EQ(s.line->nodes[0].linkCount, 12);
    EXPECT_EQ(s.line->nodes[1].linkCount, 3);

    rebuilds = s.line->rebuildCount();
    s.fishing->SetRopeDiameter(0.004f);
    // Ten steps are 0.33 s, longer than the 0.2 s delay, so a rebuild scheduled by mistake would
    // show up here.
    s.Step(10);
    EXPECT_EQ(s.line->rebuildCount(), rebuilds) << "the same diameter schedules nothing";
    // The diameter is stored at once and only the rebuild waits, which is why the value is checked
    // before any step.
    s.fishing->SetRopeDiameter(0.001f);
    EXPECT_FLOAT_EQ(s.line->diameter, 0.001f);
    s.Step(4);  // 0.13 s
    EXPECT_EQ(s.line->rebuildCount(), rebuilds);
    s.Step(4);  // 0.27 s
    EXPECT_EQ(s.line->rebuildCount(), rebuilds + 1) << "rebuilt 0.2 s after the change";
}

TEST(Rope, CastingAsksForRebuildsThatComeAtMostEveryThreeTenthsOfASecond) {
    TestWorld world;
    FishingTestScene s(world);
    s.fishing->throwPoint = s.WaterPoint(16.0f);
    s.PressCast();
    ASSERT_TRUE(s.StepUntil([&] { return s.fishing->isTrowFly; }, 2 * kFps));
    std::vector<double> times;
    int last = s.line->rebuildCount();
    while (s.fishing->isTrowFly) {
        s.Step();
        // A rebuild is noticed by the counter having changed over the step, so several within one
        // step would be recorded as one time.
        if (s.line->rebuildCount() != last) times.push_back(world.engine().time.fixedTime);
        last = s.line->rebuildCount();
        ASSERT_LT(world.engine().time.frameCount, 2000);
    }
    // With fewer than two times the loop below would compare nothing and pass.
    ASSERT_GE(times.size(), 2u) << "the flight keeps asking";
    // The small margin absorbs rounding in the summed step times.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.3 - 1e-6);
}

}  // namespace

namespace {

TEST(Walk, WaterPushesTheAnglerBackTowardsTheLastPlaceOnTheTerrain) {
    TestWorld world;
    FishingTestScene s(world);
    GameObject* terrain = GameObject::Find("Terrain");
    GameObject* water = GameObject::FindWithTag("Water");
    // The hits are built by hand and passed straight to the handler, so the test decides their
    // order: terrain first, to record the place to return to, then water.
    ControllerColliderHit hit;
    hit.collider = terrain->GetComponent<BoxCollider>();
    s.fishing->OnControllerColliderHit(hit);
    EXPECT_FALSE(s.fishing->isPlayerCollide);
    EXPECT_EQ(s.fishing->tempLastPosition, s.angler->transform()->position());
    const Vec3 ashore = s.angler->transform()->position();
    // Half a metre off the recorded place gives the push a distance to work on.
    s.angler->transform()->SetPosition(ashore + Vec3(0, 0, 0.5f));
    hit.collider = water->GetComponent<BoxCollider>();
    s.fishing->OnControllerColliderHit(hit);
    EXPECT_TRUE(s.fishing->isPlayerCollide);
    s.Step(6);
    // Six steps are 0.2 s, so at 1 m/s 0.3 m of the 0.5 m remain. The push has not arrived yet,
    // which keeps the distance linear in time.
    EXPECT_NEAR(Vec3::Distance(s.angler->transform()->position(), ashore), 0.5f - 6.0f / kFps, 1e-3f)
        << "pushed back at 1 m/s";
}

TEST(Arm, JoystickSwingsTheRodArmWithinItsLimitsAndItReturnsAt120DegreesASecond) {
    TestWorld world;
    FishingTestScene s(world);
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    s.fish->next_take_time = 1e6f;
    // With this speed the angles fit minus stick x speed, held within limits. A full stick would
    // give -100 and stops at -70 and -30; -0.2 and -0.35 give 20 and 35, the limits on the other
    // side.
    s.fishing->fishingHandSpeed = 100.0f;
    s.joystick->isPointer = true;
    s.joystick->virtualAxes = {1.0f, 1.0f};
    s.Step();
    EXPECT_FLOAT_EQ(s.fishing->rightLeftAngle, -70.0f);
    EXPECT_FLOAT_EQ(s.fishing->upDownAngle, -30.0f);
    s.joystick->virtualAxes = {-0.2f, -0.35f};
    s.Step();
    EXPECT_FLOAT_EQ(s.fishing->rightLeftAngle, 20.0f);
    EXPECT_FLOAT_EQ(s.fishing->upDownAngle, 35.0f);
    // The up-down angle ends up in the bone's y rotation and the right-left angle in its z.
    const Vec3 arm = s.fishing->upperarmBone->localEulerAngles();
    EXPECT_NEAR(arm.y, 35.0f, 0.01f);
    EXPECT_NEAR(arm.z, 20.0f, 0.01f);
    s.joystick->isPointer = false;
    s.Step(3);
    // Three steps return 12 degrees, from 35 to 23 and from 20 to 8. Neither reaches zero, so the
    // full rate still applies to both.
    EXPECT_NEAR(s.fishing->upDownAngle, 35.0f - 3 * 120.0f / kFps, 1e-3f);
    EXPECT_NEAR(s.fishing->rightLeftAngle, 20.0f - 3 * 120.0f / kFps, 1e-3f);
}

TEST(FishZoneHints, RingsWithinTwentyMetresOfTheCameraEveryTenSecondsAndNeverOverAnother) {
    TestWorld world;
    FishingTestScene s(world);
    const Vec3 cam = s.mainCamera->transform()->position();
    auto zoneAt = [&](float distance) {
        GameObject* z = GameObject::Create("Zone");
        // The zone sits at the camera's own height and straight along z, so the distance passed in
        // is the whole distance. The tiny scale keeps the zone's width from blurring it.
        z->transform()->SetPosition({cam.x, cam.y, cam.z + distance});
        z->transform()->SetLocalScale({0.01f, 1, 0.01f});
        return z->AddComponent<FishZone>();
    };
    FishZone* far = zoneAt(20.5f);
    auto rings = [] { return GameObject::FindObjectsOfType<WaterFxWave>().size(); };
    // Eleven seconds is more than one hint period, so the absence of rings is due to the distance
    // and not to the timer.
    s.Step(11 * kFps);
    EXPECT_EQ(rings(), 0u) << "20.5 m away: no hints";
    // The far zone goes first, so that a later ring can only come from the near one.
    Object::Destroy(far->gameObject());
    zoneAt(19.0f);
    // 297 steps are 9.9 s and show nothing; six more reach 10.1 s and must show the first ring.
    s.Step(10 * kFps - 3);
    EXPECT_EQ(rings(), 0u);
    s.Step(6);
    EXPECT_EQ(rings(), 1u) << "a ring 10 s after the zone came";

    // A ring that stays on the water keeps the next hints away.
    GameObject* stay = Instantiate(*s.fishing->waterWaveFx);
    // It has to outlast the 25 s below, in which two more hints would fall due. The earlier ring
    // fades meanwhile, so the one ring counted at the end is this one.
    stay->GetComponent<WaterFxWave>()->lifeSeconds = 1000.0f;
    s.Step(25 * kFps);
    EXPECT_EQ(rings(), 1u);
}

}  // namespace

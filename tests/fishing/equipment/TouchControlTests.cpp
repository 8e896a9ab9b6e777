/*
 * Checks the touch controls by feeding them input and reading the result: joystick axes and knob
 * place, crank angle and velocity, and the reel's animation speed. It also covers the side and
 * graphics settings and an object shown only within a time window. The joystick arithmetic is
 * tested through static functions without a world, while the movement tests run frames of a fixed
 * length so that speeds and decays can be predicted. Input comes as simulated pointer, key and
 * scroll events or, through TurnCrank, as direct calls to the wheel's pointer handlers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishingKeys.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Real.h"
#include "fishing/SteeringWheel.h"
#include "fishing/TimedShowHideObject.h"
#include "tests/fishing/equipment/EquipmentRig.h"

using equipment_test::Rig;
using tl::Vec2;
using tl::testing::TestWorld;

namespace {

TEST(Joystick, DragAxesBySquareAndCircleZones) {
    struct Case {
        JoystickType type;
        Vec2 drag;
        Vec2 axes;
        Vec2 knob;
    };
    const Case cases[] = {
        {JoystickType::square, {1000, 0}, {1, 0}, {100, 0}},
        {JoystickType::square, {50.7f, -20.2f}, {0.5f, -0.2f}, {50, -20}},  // whole pixels
        {JoystickType::square, {150, 150}, {1, 1}, {100, 100}},              // each axis clamped
        {JoystickType::circle, {100, 100}, {0.70710677f, 0.70710677f}, {70.710677f, 70.710677f}},
        {JoystickType::circle, {30, -40}, {0.3f, -0.4f}, {30, -40}},
        {JoystickType::circle, {0, 0}, {0, 0}, {0, 0}},
    };
    // A start away from the origin shows that the axes are measured from it, while the knob comes
    // back as an absolute position.
    const Vec2 start{200, 170};
    for (const auto& c : cases) {
        Vec2 knob;
        const Vec2 axes = OriginJoystick::DragAxes(c.type, 100, start, start + c.drag, knob);
        EXPECT_NEAR(axes.x, c.axes.x, 1e-5f);
        EXPECT_NEAR(axes.y, c.axes.y, 1e-5f);
        EXPECT_NEAR(knob.x - start.x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob.y - start.y, c.knob.y, 1e-3f);
    }
}

TEST(Joystick, StepVelocityMeasuresTheChangeNeverTheDirection) {
    EXPECT_EQ(OriginJoystick::StepVelocity({1, 0}, {-1, 0}), Vec2(2, 0));
    EXPECT_EQ(OriginJoystick::StepVelocity({-1, 0}, {1, 0}), Vec2(2, 0));
    // Each axis changes by 4 and is cut to 3. The pair is then about 4.24 long and is scaled down
    // to 3, which leaves about 2.12 on each axis.
    const Vec2 big = OriginJoystick::StepVelocity({2, 2}, {-2, -2});  // each axis 3 at most, the pair 3
    EXPECT_NEAR(big.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(big.x, big.y, 1e-6f);
    EXPECT_EQ(OriginJoystick::StepVelocity({0.3f, 0.3f}, {0.3f, 0.3f}), Vec2(0, 0));
}

TEST(Joystick, TheMouseDragsTheKnobAndLetsItSpringBack) {
    TestWorld world(1, 0.02f);
    Rig rig(world);
    rig.StartAngler();
    OriginJoystick& j = *rig.joystick;
    // Copied before the drag, as the fixed point that the knob's travel and its return are
    // measured from.
    const Vec2 start = j.startPosition;
    world.PointerDown(start);
    world.Step();
    EXPECT_TRUE(j.isPointer);
    world.PointerMove(start + Vec2{0, 60});
    world.Step();
    // 250 is well past the reach of 100, so the knob must stop at 100 while the pointer goes on.
    world.PointerMove(start + Vec2{0, 250});
    world.Step();
    EXPECT_NEAR(j.virtualAxes.y, 1.0f, 1e-4f) << "the drag beyond the zone holds the axis at 1";
    EXPECT_NEAR(Vec2(j.transform()->position()).y, start.y + 100.0f, 1e-3f);
    world.PointerUp(start + Vec2{0, 250});
    // One frame after the release both the axes and the knob are back, with no gradual return.
    world.Step();
    EXPECT_FALSE(j.isPointer);
    EXPECT_EQ(j.virtualAxes, Vec2(0, 0));
    EXPECT_EQ(Vec2(j.transform()->position()), start);
}

TEST(Joystick, KeysMoveTheSameAxesAndSpaceFlicksUp) {
    TestWorld world(1, 0.02f);
    Rig rig(world);
    rig.StartAngler();
    // The rig has no key reader, so the test adds one and gives it the joystick to drive.
    rig.angler->AddComponent<FishingKeys>()->joystick = rig.joystick;
    OriginJoystick& j = *rig.joystick;
    world.KeyDown(tl::KeyCode::W);
    world.KeyDown(tl::KeyCode::D);
    world.Step(2);
    // Two keys together give a direction of length 1, so each axis is 1/√2, about 0.7071, and a
    // diagonal is no stronger than a single key.
    EXPECT_NEAR(j.virtualAxes.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(j.virtualAxes.y, 0.7071f, 1e-3f);
    EXPECT_TRUE(j.isPointer);
    world.KeyUp(tl::KeyCode::W);
    world.KeyUp(tl::KeyCode::D);
    world.Step(2);
    EXPECT_EQ(j.virtualAxes, Vec2(0, 0));
    EXPECT_FALSE(j.isPointer);

    world.TapKey(tl::KeyCode::Space);
    EXPECT_FLOAT_EQ(j.virtualAxes.y, 1.0f) << "the flick holds the stick up for a moment";
    // Ten frames of 0.02 s are 0.2 s, by which time the flick must be over.
    world.Step(10);
    EXPECT_EQ(j.virtualAxes, Vec2(0, 0));
}

TEST(Controls, SidesFollowTheJoystickSideSetting) {
    struct Case {
        int side;
        float joystickAnchor;  // x of the joystick's anchors afterwards, -1 = not moved
        float crankAnchor;
    };
    // Side 0 puts the joystick left and the crank right, and side 1 swaps them. Any other value,
    // above or below, must leave both where they are.
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {2, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        TestWorld world;
        Rig rig(world);
        rig.StartAngler();
        // Set after the start, so the anchors saved below are the rig's own and only the
        // UpdateGraphicsSetting call can move them.
        rig.gm->PlayerData_.joystick_side = c.side;
        auto* knob = rig.joystick->gameObject()->GetComponent<tl::RectTransform>();
        auto* crank = rig.crank->gameObject()->GetComponent<tl::RectTransform>();
        const Vec2 knobBefore = knob->anchorMin(), crankBefore = crank->anchorMin();
        rig.equipment->UpdateGraphicsSetting();
        if (c.joystickAnchor < 0) {
            EXPECT_EQ(knob->anchorMin(), knobBefore);
            EXPECT_EQ(crank->anchorMin(), crankBefore);
            continue;
        }
        EXPECT_EQ(knob->anchorMin(), Vec2(c.joystickAnchor, 0));
        EXPECT_EQ(crank->anchorMin(), Vec2(c.crankAnchor, 0));
        // The offset points inwards from the chosen edge: 150 to the right of the left edge, or
        // 150 to the left of the right one.
        EXPECT_FLOAT_EQ(knob->anchoredPosition().x, c.joystickAnchor == 0 ? 150.0f : -150.0f);
        EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 170.0f) << "the height stays";
        // Both controls keep a stored screen position that drags are measured from. It has to be
        // taken again after the move, or input would still be judged against the old place.
        EXPECT_EQ(rig.joystick->startPosition, Vec2(rig.joystick->transform()->position())) << "set up again";
        EXPECT_EQ(rig.wheel->wheelCenter, Vec2(rig.crank->transform()->position()));
    }
}

TEST(Controls, GraphicsLevelAppliedAtStart) {
    TestWorld world;
    Rig rig(world);
    // Stored before the angler exists, because this test is about the level being picked up at the
    // start without a call to UpdateGraphicsSetting.
    rig.gm->PlayerData_.graphic_level = 3;
    rig.StartAngler();
    world.StepSeconds(0.2f);
    EXPECT_EQ(world.engine().settings.qualityLevel, 3);
    EXPECT_TRUE(world.engine().settings.fog) << "fog only above level 2";
    EXPECT_EQ(world.engine().settings.targetFrameRate, 30);
}

// A finger going round the crank `degreesPerFrame` clockwise for `frames` frames; returns the highest
// crank speed seen.
float TurnCrank(TestWorld& world, SteeringWheel& w, float degreesPerFrame, int frames, float radius = 80.0f) {
    // Angle 0 points straight up and grows clockwise, since x takes the sine and y the cosine.
    // Every call presses anew at 10 degrees, so a second call adds to the wheel's angle without
    // counting the gap between the two presses.
    float angle = 10.0f, fastest = 0.0f;
    auto at = [&](float a) { return w.wheelCenter + Vec2{std::sin(a * tl::kDeg2Rad), std::cos(a * tl::kDeg2Rad)} * radius; };
    w.OnPointerDown(at(angle));
    for (int i = 0; i < frames; ++i) {
        angle += degreesPerFrame;
        w.OnDrag(at(angle));
        world.Step();
        fastest = std::max(fastest, w.velocity);
    }
    return fastest;
}

TEST(Crank, ThreeDegreesAFrameApproachesAVelocityOfTwoHundredths) {
    TestWorld world(1, 1.0f / 30.0f);
    Rig rig(world);
    rig.StartAngler();
    SteeringWheel& w = *rig.wheel;
    // 40 frames of 3 degrees add up to the 120 checked below, and give the velocity time to settle
    // near its final value.
    TurnCrank(world, w, 3.0f, 40);
    EXPECT_NEAR(w.velocity, 0.02f, 1e-4f);
    EXPECT_TRUE(w.isHold);
    EXPECT_NEAR(w.wheelAngle, 120.0f, 1e-2f) << "turning clockwise adds up";
    EXPECT_FLOAT_EQ(rig.crank->color.a, w.activeAlpha);
    // The picture passing 360 degrees back to 0 is no jump in speed.
    EXPECT_LT(TurnCrank(world, w, 3.0f, 100), 0.0201f);
    // 120 from the first turn and 300 from the second make 420, so the total angle is not wrapped
    // at 360 as the picture is.
    EXPECT_GT(w.wheelAngle, 360.0f);

    w.OnPointerUp();
    world.Step();
    EXPECT_FLOAT_EQ(rig.crank->color.a, w.defaultAlpha);
    // At 0.5 a second a velocity of 0.02 is gone in 0.04 s, so one second is ample.
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.velocity, 0.0f) << "a released crank slows at 0.5 a second";
}

TEST(Crank, EitherWayIsPositiveAndTheCentreIsDead) {
    TestWorld world(1, 1.0f / 30.0f);
    Rig rig(world);
    rig.StartAngler();
    SteeringWheel& w = *rig.wheel;
    // 30 frames of -4 degrees turn the angle negative, but the velocity carries no sign, so
    // winding either way reels in.
    TurnCrank(world, w, -4.0f, 30);
    EXPECT_GT(w.velocity, 0.0f);
    EXPECT_LT(w.wheelAngle, 0.0f);
    w.OnPointerUp();
    // Lets the released crank come to rest first, so that a changed angle afterwards could only
    // come from the drag near the centre.
    world.StepSeconds(2.0f);

    const float before = w.wheelAngle;
    // A radius of 4 keeps the finger inside the dead centre, where a tiny movement would otherwise
    // mean a large change of angle.
    TurnCrank(world, w, 15.0f, 10, 4.0f);  // within 5 px of the centre
    EXPECT_FLOAT_EQ(w.wheelAngle, before);
}

TEST(Crank, ReleasedItSpringsBackAndSnapsToZero) {
    TestWorld world(1, 1.0f / 30.0f);
    Rig rig(world);
    rig.StartAngler();
    SteeringWheel& w = *rig.wheel;
    // 5 frames of 5 degrees wind it to 25. After the release it goes back 10 degrees a frame, to
    // 15 and then 5, and the last step is cut short at 0 instead of overshooting to -5.
    TurnCrank(world, w, 5.0f, 5);
    w.OnPointerUp();
    ASSERT_NEAR(w.wheelAngle, 25.0f, 1e-3f);
    world.Step();
    EXPECT_NEAR(w.wheelAngle, 15.0f, 1e-3f);
    world.Step();
    EXPECT_NEAR(w.wheelAngle, 5.0f, 1e-3f);
    // Read while the angle is still 5, to show that the picture is not redrawn in the frame that
    // snaps to 0.
    const float shown = rig.crank->transform()->localEulerAngles().z;
    world.Step();
    EXPECT_FLOAT_EQ(w.wheelAngle, 0.0f);
    EXPECT_FLOAT_EQ(rig.crank->transform()->localEulerAngles().z, shown) << "the snap leaves the picture this frame";
}

TEST(Crank, HiddenPictureDropsTheHoldAndTheReelStops) {
    TestWorld world(1, 1.0f / 30.0f);
    Rig rig(world);
    rig.StartAngler();
    SteeringWheel& w = *rig.wheel;
    TurnCrank(world, w, 6.0f, 20);
    ASSERT_GT(w.velocity, 0.0f);
    // No pointer-up is sent: the wheel has to notice by itself that its picture is gone and let
    // go, after which the velocity runs down as in a normal release.
    rig.crank->gameObject()->SetActive(false);
    world.Step();
    EXPECT_FALSE(w.isHold);
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.velocity, 0.0f);
}

TEST(Crank, RAndTheMouseWheelTurnItAndTheReelSpins) {
    TestWorld world(1, 1.0f / 30.0f);
    Rig rig(world);
    // A count of 0 buys nothing; the call is there to store reel 0 as the one in use.
    rig.Own("Reel", 0, 0);
    rig.StartAngler();
    rig.angler->AddComponent<FishingKeys>()->wheel = rig.wheel;
    SteeringWheel& w = *rig.wheel;
    world.KeyDown(tl::KeyCode::R);
    // Thirty frames at 1/30 s hold the key for one second, long enough for the velocity to build
    // up past 0.05.
    world.Step(30);
    EXPECT_TRUE(w.isHold);
    EXPECT_GT(w.velocity, 0.05f);
    ASSERT_TRUE(rig.equipment->currentReel);
    const Real* reel = rig.equipment->currentReel->GetComponent<Real>();
    // The reel plays at 20 times the crank's velocity, so a velocity of 0.05 would give a speed of
    // 1.
    EXPECT_NEAR(reel->animationSpeed(), w.velocity * 20.0f, 1e-4f) << "the reel runs with the crank";
    world.KeyUp(tl::KeyCode::R);
    world.Step(2);
    EXPECT_FALSE(w.isHold);
    // The reel has to stop with the crank and not go on at its last speed.
    world.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(reel->animationSpeed(), 0.0f);

    world.engine().input.AddScroll({0, 2});
    world.Step();
    EXPECT_TRUE(w.isHold) << "a wheel notch turns the crank like a finger";
}

TEST(TimedObject, ShownOnlyInsideItsWindowAndOnceWhenAsked) {
    struct Case {
        int64_t show, hide;
        bool once;
        bool shown;
    };
    TestWorld world;
    // Taken from the world's own clock, in whole seconds. No frame runs in this test, so the
    // windows built around it do not drift.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(world.engine().time.clock().time_since_epoch()).count();
    // Both ends of the window are excluded: a show time or a hide time equal to now keeps the
    // object hidden.
    const Case cases[] = {
        {now - 10, now + 10, false, true},
        {now, now + 10, false, false},  // the show time itself is outside
        {now - 10, now, false, false},
        {now + 5, now + 10, false, false},
    };
    for (const auto& c : cases) {
        auto* go = tl::GameObject::Create("Offer");
        auto* t = go->AddComponent<TimedShowHideObject>();
        t->TimeShow = c.show;
        t->TimeHide = c.hide;
        t->showOnce = c.once;
        // Called by hand because the times are set only after AddComponent, and the decision is
        // made in Awake.
        t->Awake();
        EXPECT_EQ(go->activeSelf(), c.shown) << c.show - now << " " << c.hide - now;
    }
    auto* go = tl::GameObject::Create("Once");
    auto* t = go->AddComponent<TimedShowHideObject>();
    t->TimeShow = now - 10;
    t->TimeHide = now + 10;
    t->showOnce = true;
    t->Awake();
    EXPECT_TRUE(go->activeSelf());
    // The first showing leaves a mark in the preferences. The second Awake finds it and hides the
    // object, although the time is still inside the window.
    EXPECT_EQ(tl::PlayerPrefs::GetInt(t->PrefsKey()), 1);
    t->Awake();  // the next time it is made
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace

// The tension bar, rod bending, line breaks, snags, cuts and the pop-ups.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/FloatPointCollision.h"
#include "fishing/InfoBoxUI.h"
#include "fishing/Podbierak.h"
#include "fishing/LineTensonBar.h"
#include "fishing/RodBend.h"
#include "engine/render/Camera.h"
#include "fishing/OriginJoystick.h"
#include "tests/fishing/controller/FishingTestScene.h"

using namespace tl;
using tl::testing::TestWorld;
using fishing_test::FishingTestScene;
using fishing_test::kWaterY;

namespace {

// The tests put the scene into a chosen state by writing its fields and the static catch and snag
// flags, then either call one method directly or step frames and watch the result. The tension
// they create comes from making virtual_rope_lenght shorter than the real distance between float
// point and rod attach point. Out supplies a finished cast for tests that need nothing special;
// others build their own world, to pick a seed or to hand out tackle before casting. HookTight and
// ResolveSnag set up the two situations that can cost the player tackle, and stock counts show
// what was lost.
constexpr int kFps = 30;

// The scene with the tackle out and no bites.
struct Out {
    TestWorld world;
    // Must stay below world: members are built in declaration order, and the scene takes a
    // reference to the world.
    FishingTestScene s{world};
    explicit Out(float forward = 14.0f) {
        // An ASSERT cannot be used in a constructor, so a failed cast is reported here but the
        // test body still runs.
        EXPECT_TRUE(s.Cast(s.WaterPoint(forward)));
        // Puts the next bite far beyond the few seconds a test plays, so only the test changes the
        // fish's state.
        s.fish->next_take_time = 1e6f;
    }
};

TEST(TensionBar, LevelFollowsValueAndIsCappedByTheDrag) {
    struct Case {
        const char* name;
        float value, max, drag;
        int level;
    };
    // The expected level is ten times value over max, cut to a whole number, and at most ten times
    // the drag, cut the same way. So 49.5 of 50 gives 9.9 and then 9, and a full bar at drag 0.35
    // gives 3. A zero max must not be divided by, and negative values stop at 0.
    const Case cases[] = {
        {"value equal to max is 10", 13.0f, 13.0f, 1.0f, 10},
        {"0.99 of max is 9", 0.99f * 50.0f, 50.0f, 1.0f, 9},
        {"drag 0.95 caps at 9", 50.0f, 50.0f, 0.95f, 9},
        {"drag 0.9 caps at 9", 50.0f, 50.0f, 0.9f, 9},
        {"drag 0.35 caps at 3", 50.0f, 50.0f, 0.35f, 3},
        {"half is 5", 2.5f, 5.0f, 1.0f, 5},
        {"zero max is 0", 3.0f, 0.0f, 1.0f, 0},
        {"negative is 0", -4.0f, 10.0f, 1.0f, 0},
    };
    Out out;
    FishingTestScene& s = out.s;
    FishManager::isCatch() = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.drag->SetValue(c.drag);
        s.bar->value = c.value;
        s.bar->max_value = c.max;
        s.bar->CalculateLineBar();
        EXPECT_EQ(s.bar->level(), c.level);
        Image* picture = s.bar->GetComponent<Image>();
        // Level 1 shows frames[0] and level 10 shows frames[9]. At level 0 the index would wrap to
        // a huge size_t, so the check is skipped.
        if (c.level >= 1) EXPECT_EQ(picture->sprite, s.bar->frames[static_cast<size_t>(c.level - 1)]);
        // Green alone tells the two colours apart: it is 0 in red and 1 in white.
        EXPECT_EQ(picture->color.g, c.level == 10 ? 0.0f : 1.0f) << "red at level 10, white below";
    }
    // Outside fishing mode the call must also write zeros back into value and max_value, not just
    // report level 0.
    s.fishing->isFishingMode = false;
    s.bar->value = 10.0f;
    s.bar->max_value = 10.0f;
    s.bar->CalculateLineBar();
    EXPECT_EQ(s.bar->level(), 0) << "no tension while the tackle is not on the water";
    EXPECT_EQ(s.bar->value, 0.0f);
    EXPECT_EQ(s.bar->max_value, 0.0f);
}

TEST(TensionBar, ScaleIsTheTacklesStrengthWithAFishAndOneMetreWithASnag) {
    Out out;
    FishingTestScene& s = out.s;
    s.drag->SetValue(1.0f);
    s.equipment->currentLineTenson = 0.3f;
    s.equipment->currentRodTenson = 0.2f;
    const Vec3 fp = s.floatPoint->transform()->position(), at = s.attach()->transform()->position();
    const float L = Vec3::Distance(fp, at);

    FishManager::isCatch() = true;
    s.fish->fishState = FishState::OnWater;
    s.fish->fish_stenght = 2.0f;
    // At this casting distance the length becomes negative, which must still count as 50 m of
    // difference. The scale is a hundred times the summed strengths, (0.3 + 0.2) * 100 = 50, so
    // the bar is exactly full.
    s.fishing->virtual_rope_lenght = L - 50.0f;
    s.fishing->AiRodBending();
    EXPECT_FLOAT_EQ(s.bar->max_value, 50.0f);
    EXPECT_NEAR(s.bar->value, 50.0f, 1e-3f) << "a straight rod adds nothing";
    s.bar->CalculateLineBar();
    EXPECT_EQ(s.bar->level(), 10);

    // The catch is cleared before the snag is set, so the second half is measured on the snag's
    // fixed 1 m scale and the tackle strengths no longer count.
    FishManager::isCatch() = false;
    s.fish->fishState = FishState::OnIdle;
    FishingScript::isZaczep() = true;
    // Keeps any bend left from the fish half out of the tension measured next.
    s.fishing->rod_bend_by_fish = 0.0f;
    s.fishing->virtual_rope_lenght = L - 1.0f;
    s.fishing->AiRodBending();
    EXPECT_FLOAT_EQ(s.bar->max_value, 1.0f);
    s.bar->CalculateLineBar();
    EXPECT_EQ(s.bar->level(), 10);
}

TEST(TensionBar, LineStrengthNeverExceedsOne) {
    struct Case {
        float pull, line, rod, expected;
    };
    // Expected is 1 / pull + line + rod, capped at 1. Pull 10 gives 0.1 + 0.05 + 0.08 = 0.23; pull
    // 100 gives 0.01 + 1.0 = 1.01, which is cut to 1.
    const Case cases[] = {{1, 0.3f, 0.2f, 1.0f}, {10, 0.05f, 0.08f, 0.23f}, {100, 0.5f, 0.5f, 1.0f}, {4, 0, 0, 0.25f}};
    Out out;
    FishingTestScene& s = out.s;
    FishManager::isCatch() = true;
    s.fish->fishState = FishState::OnWater;
    for (const Case& c : cases) {
        s.fish->fish_stenght = c.pull;
        s.equipment->currentLineTenson = c.line;
        s.equipment->currentRodTenson = c.rod;
        s.fishing->AiRodBending();
        EXPECT_NEAR(s.fishing->line_strenght, c.expected, 1e-5f) << "pull " << c.pull;
    }
    // With a pull of 0 the reciprocal has no value, so the previous strength has to survive; 0.4
    // is a number none of the cases above produces.
    s.fishing->line_strenght = 0.4f;
    s.fish->fish_stenght = 0.0f;
    s.fishing->AiRodBending();
    EXPECT_FLOAT_EQ(s.fishing->line_strenght, 0.4f) << "no pull leaves it as it was";
}

TEST(RodBending, BendsUnderAFishOnlyFromTwoPointTwoMetresAboveTheTackle) {
    for (float height : {2.19f, 2.2f}) {
        SCOPED_TRACE(height);
        // A fresh scene for each height, so the bend from one case cannot carry over into the
        // next.
        Out out;
        FishingTestScene& s = out.s;
        // A loose object takes over as the attach point, so its height above the tackle at y = 0
        // is exactly the case's value.
        GameObject* attach = GameObject::Create("TestAttach");
        attach->transform()->SetPosition({0, height, 0});
        s.fishing->lineRodAttach = attach;
        s.floatPoint->transform()->SetPosition({0, 0, 10});
        FishManager::isCatch() = true;
        s.fish->fishState = FishState::OnWater;
        s.fish->fish_stenght = 1.0f;
        s.fishing->virtual_rope_lenght = Vec3::Distance({0, 0, 10}, {0, height, 0}) - 1.0f;  // tight by 1 m
        s.fishing->AiRodBending();
        if (height < 2.2f) {
            EXPECT_EQ(s.fishing->rod_bend_by_fish, 0.0f);
        } else {
            EXPECT_LT(s.fishing->rod_bend_by_fish, 0.0f);
            // One call covers one frame: 25 / 30 is about 0.833 degrees, negative because the rod
            // bends towards negative angles. The same call must also hand the bend to the RodBend
            // component.
            EXPECT_NEAR(s.fishing->rod_bend_by_fish, -25.0f / kFps, 1e-4f) << "bends at 25 degrees per second";
            EXPECT_EQ(s.rodBend()->angle_y, s.fishing->rod_bend_by_fish);
        }
    }
}

TEST(RodBending, CastBendDecaysAndAFishOnTheHookStraightensTheRod) {
    TestWorld world;
    FishingTestScene s(world);
    // The target is written directly, so this cast needs no pointer aim before the button.
    s.fishing->throwPoint = s.WaterPoint(15.0f);
    s.PressCast();
    s.Step();
    EXPECT_LE(s.rodBend()->angle_y, 0.0f);
    EXPECT_GE(s.rodBend()->angle_y, -30.0f);
    // 30 degrees at 15 per second take 2 s, or 60 frames; the 2 extra frames leave room for
    // rounding.
    s.Step(2 * kFps + 2);
    EXPECT_EQ(s.fishing->rod_bend_by_throw, 0.0f) << "30 degrees decay at 15 per second";

    FishManager::isCatch() = true;
    s.fish->fishState = FishState::OnHookView;
    // Both the stored bend and the rod's own angle start at -20, so an untouched rod would fail
    // the check for 0.
    s.fishing->rod_bend_by_fish = -20.0f;
    s.rodBend()->angle_y = -20.0f;
    s.fishing->RodBending();
    EXPECT_EQ(s.rodBend()->angle_y, 0.0f);
}

TEST(RodBend, SpreadsTheClampedBendOverTheInnerBones) {
    TestWorld world;
    auto makeRod = [](int bones) {
        GameObject* g = GameObject::Create("Rod");
        auto* bend = g->AddComponent<RodBend>();
        bend->bend_factor = 0.5f;
        for (int i = 0; i < bones; ++i) {
            GameObject* b = GameObject::Create("Bone", g->transform());
            // A 10 degree tilt at rest shows whether bending keeps each bone's original rotation
            // or overwrites it.
            b->transform()->SetLocalEulerAngles({10, 0, 0});
            bend->Bones.push_back(b->transform());
        }
        return bend;
    };
    RodBend* rod = makeRod(4);
    rod->angle_x = 20.0f;
    rod->angle_y = 80.0f;
    rod->FixedUpdate();
    // 80 is clamped to 70. The bowings are half of the angles, in line with bend_factor 0.5: 70
    // gives 35 and 20 gives 10.
    EXPECT_FLOAT_EQ(rod->angle_y, 70.0f);
    EXPECT_FLOAT_EQ(rod->Bowing_z, 35.0f);
    EXPECT_FLOAT_EQ(rod->Bowing_y, 10.0f);
    for (int i : {1, 2}) {
        // Each inner bone keeps its 10 degrees about x, gains Bowing_y about y and takes Bowing_z
        // with its sign reversed about z. The first and last bones stay at rest.
        const Quat expected = Quat::Euler(10, 10, -35);
        EXPECT_NEAR(Quat::Angle(rod->Bones[static_cast<size_t>(i)]->localRotation(), expected), 0.0f, 0.05f) << i;
    }
    for (int i : {0, 3})
        EXPECT_NEAR(Quat::Angle(rod->Bones[static_cast<size_t>(i)]->localRotation(), Quat::Euler(10, 0, 0)), 0.0f, 0.05f);

    // Two bones are both ends, with none between them, so even a strong bend must leave them
    // alone.
    RodBend* two = makeRod(2);
    two->angle_y = -50.0f;
    two->FixedUpdate();
    for (auto& bone : two->Bones) EXPECT_NEAR(Quat::Angle(bone->localRotation(), Quat::Euler(10, 0, 0)), 0.0f, 0.05f);
}

// Hooks a fish of `weight` directly and pulls the line tight by `difference` metres.
void HookTight(FishingTestScene& s, float weight, float difference) {
    s.fish->fish_weight = weight;
    // Creating the fish also uses up one bait, which the stock checks in the tests below have to
    // count.
    s.fish->CreateFish(0);
    FishManager::isCatch() = true;
    const float L = Vec3::Distance(s.floatPoint->transform()->position(), s.attach()->transform()->position());
    // A positive difference leaves the line too short for the distance and so puts it under
    // tension; 0 hooks the fish without any pull.
    s.fishing->virtual_rope_lenght = L - difference;
}

TEST(LineBreak, TenLevelsHeldForTwoSecondsLoseTheFishAndTheTackle) {
    TestWorld world(21);
    FishingTestScene s(world);
    // Handed out before the cast, because casting itself costs one unit of line.
    s.GiveTackle(1, 50, 1, 5, 1, 5, 1, 5);
    ASSERT_TRUE(s.Cast(s.WaterPoint(16.0f)));
    s.fish->next_take_time = 1e6f;
    s.drag->SetValue(1.0f);
    HookTight(s, 0.3f, 15.0f);
    // (0.02 + 0.02) * 100 gives the 4 m scale, so the 15 m difference set above is well past a
    // full bar.
    s.equipment->currentLineTenson = 0.02f;
    s.equipment->currentRodTenson = 0.02f;  // the bar fills at 4 m of line difference
    int firstTen = -1, broke = -1;
    for (int f = 0; f < 4 * kFps && broke < 0; ++f) {
        s.Step();
        // The level is read before the catch flag, both after the same step, so the two frame
        // numbers can be compared directly.
        if (firstTen < 0 && s.bar->level() == 10) firstTen = f;
        if (!FishManager::isCatch()) broke = f;
    }
    ASSERT_GE(firstTen, 0);
    ASSERT_GE(broke, 0) << "the line never broke";
    // Two seconds are 60 frames, and the tolerance of 0.1 s allows 3 frames either way.
    EXPECT_NEAR((broke - firstTen) / static_cast<float>(kFps), 2.0f, 0.1f);
    ASSERT_TRUE(s.info->current_info);
    EXPECT_EQ(s.info->current_info->name, "FishEscaped");
    EXPECT_EQ(s.Stock("Bait", 1), 3) << "one taken by the fish, one lost with it";
    EXPECT_EQ(s.Stock("Line", 1), 50 - 1 - 2) << "one unit for the cast, two for the break";
    EXPECT_EQ(s.Stock("Hook", 1), 4);
    // Losing the float is left open here: either 4 or 5 passes.
    EXPECT_GE(s.Stock("Float", 1), 4);
    EXPECT_FALSE(s.fishing->isFishingMode);
    EXPECT_FALSE(s.fish->currentCastFish);
    // The bar is only checked for being hidden after one more frame.
    s.Step();
    EXPECT_FALSE(s.bar->gameObject()->activeSelf());
}

TEST(LineBreak, BelowAFullDragTheBarTopsOutAtNineAndTheLineHolds) {
    TestWorld world(21);
    FishingTestScene s(world);
    ASSERT_TRUE(s.Cast(s.WaterPoint(16.0f)));
    s.fish->next_take_time = 1e6f;
    // The strengths and the pull match the test above. A cap of 9.5, cut to 9, keeps the bar from
    // ever reaching 10, and 4 s is twice the time a full bar needs to break the line.
    s.drag->SetValue(0.95f);
    HookTight(s, 0.3f, 15.0f);
    s.equipment->currentLineTenson = 0.02f;
    s.equipment->currentRodTenson = 0.02f;
    int top = 0;
    for (int f = 0; f < 4 * kFps; ++f) {
        s.Step();
        top = std::max(top, s.bar->level());
    }
    EXPECT_EQ(top, 9);
    EXPECT_TRUE(FishManager::isCatch());
    EXPECT_FALSE(s.info->current_info);
}

struct SnagOutcome {
    bool lost;
    int bait, line, hook, flt;  // stock after
    bool popup;
};

TEST(Snag, DetectedOnlyOnTheBottomTenMetresOutWhileFishing) {
    struct Case {
        const char* name;
        float distance;
        const char* tag;
        bool fishingMode;
        bool snagged;
    };
    const Case cases[] = {
        {"bottom 12 m out snags", 12.0f, "Terain", true, true},
        {"bottom 9 m out does not", 9.0f, "Terain", true, false},
        {"bottom while not fishing does not", 12.0f, "Terain", false, false},
        {"anything else frees", 12.0f, "Untagged", true, false},
    };
    Out out;
    FishingTestScene& s = out.s;
    GameObject* spot = GameObject::Create("SnagSpot");
    auto* box = spot->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* collision = s.floatPoint->GetComponent<FloatPointCollision>();
    const Vec3 at = s.attach()->transform()->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from true separates the two outcomes: closer than 10 m the flag is left as it
        // was, while farther out it is overwritten, even with false.
        FishingScript::isZaczep() = true;  // so "does not snag" shows as cleared or kept
        const bool before = FishingScript::isZaczep();
        spot->tag = c.tag;
        s.fishing->Mode = c.fishingMode ? FishingMode::Fishing : FishingMode::Idle;
        s.floatPoint->transform()->SetPosition({at.x, kWaterY, at.z + c.distance});
        // Switched back on for every case, because a snag turns it off and the next case would
        // otherwise inherit that.
        s.floatCamera->SetEnabled(true);
        // The handler is called directly, so the result does not depend on whether the physics
        // step notices the overlap.
        collision->OnTriggerEnter(box);
        if (c.distance < 10.0f) {
            EXPECT_EQ(FishingScript::isZaczep(), before) << "too close: nothing changes";
        } else {
            EXPECT_EQ(FishingScript::isZaczep(), c.snagged);
            if (c.snagged) EXPECT_FALSE(s.floatCamera->enabled());
        }
    }
}

TEST(Snag, ATriggerOnTheBottomCatchesTheTackleDuringPlay) {
    Out out(15.0f);
    FishingTestScene& s = out.s;
    GameObject* spot = GameObject::Create("SnagSpot");
    spot->tag = "Terain";
    // One metre nearer the angler, who faces +Z. The box is 0.5 m deep and so covers 0.75 to 1.25
    // m in front of the tackle, which starts outside it and has to move in for the trigger to
    // fire.
    spot->transform()->SetPosition(s.floatPoint->transform()->position() + Vec3(0, 0, -1.0f));
    auto* box = spot->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 2, 0.5f});
    s.drag->SetValue(0.5f);
    s.fishing->virtual_rope_lenght -= 3.0f;  // reeling draws the tackle into the snag
    ASSERT_TRUE(s.StepUntil([] { return FishingScript::isZaczep(); }, 3 * kFps));
    EXPECT_FALSE(s.floatCamera->enabled());
    const Vec3 stuck = s.floatPoint->transform()->position();
    // Shortening the line by another metre would draw a free tackle in; a snagged one must keep
    // exactly the same position for 10 frames.
    s.fishing->virtual_rope_lenght -= 1.0f;
    s.Step(10);
    EXPECT_EQ(s.floatPoint->transform()->position(), stuck) << "a snagged tackle is not drawn in";
    EXPECT_TRUE(s.bar->gameObject()->activeSelf());
}

// Snags the tackle, holds the bar at 10 and reports what the resolution did; k is the draw it used.
SnagOutcome ResolveSnag(uint32_t seed, int& k) {
    TestWorld world(seed);
    FishingTestScene s(world);
    s.GiveTackle(1, 50, 1, 5, 1, 5, 1, 5);
    EXPECT_TRUE(s.Cast(s.WaterPoint(15.0f)));
    s.fish->next_take_time = 1e6f;
    s.drag->SetValue(1.0f);
    FishingScript::isZaczep() = true;
    // 1.5 m is more than the 1 m that fills the bar on a snag, and the full drag above lets the
    // level reach 10.
    s.fishing->virtual_rope_lenght -= 1.5f;
    k = -1;
    for (int f = 0; f < 4 * kFps && FishingScript::isZaczep(); ++f) {
        // The generator is copied before each step. When the snag ends in that step, the same draw
        // is repeated on the copy to learn which outcome was picked: 0, 1 or 2. This holds only
        // while the snag's draw is the first one the step takes from this generator; an earlier
        // draw would make k wrong. If the snag never ends, k stays -1.
        RandomState before = world.engine().random;
        s.Step();
        if (!FishingScript::isZaczep()) k = before.Range(0, 3);
    }
    EXPECT_FALSE(FishingScript::isZaczep());
    EXPECT_FALSE(s.fishing->isFishingMode);
    s.Step();
    // The cast leaves 49 of the 50 units of line, so anything less means the snag cost some.
    return {s.Stock("Line", 1) < 49, s.Stock("Bait", 1), s.Stock("Line", 1), s.Stock("Hook", 1), s.Stock("Float", 1),
            s.info->current_info && s.info->current_info->name == "LineBroken"};
}

TEST(Snag, HeldAtFullTensionItComesFreeOrBreaksOneOfThreeWays) {
    bool seen[3] = {false, false, false};
    // The outcome depends on the seed, so seeds are tried until all three have been seen, 39 at
    // most.
    for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        int k = -1;
        const SnagOutcome o = ResolveSnag(seed, k);
        SCOPED_TRACE("seed " + std::to_string(seed) + " k " + std::to_string(k));
        ASSERT_GE(k, 0);
        seen[k] = true;
        // Outcome 0 costs nothing beyond the cast. Outcomes 1 and 2 both take a bait, a hook and
        // two units of line, 49 - 2 = 47, and only outcome 2 takes the float as well.
        if (k == 0) {
            EXPECT_EQ(o.bait, 5);
            EXPECT_EQ(o.line, 49);
            EXPECT_EQ(o.hook, 5);
            EXPECT_EQ(o.flt, 5);
            EXPECT_FALSE(o.popup) << "free: no line-broken pop-up";
        } else {
            EXPECT_EQ(o.bait, 4);
            EXPECT_EQ(o.line, 47);
            EXPECT_EQ(o.hook, 4);
            EXPECT_EQ(o.flt, k == 2 ? 4 : 5);
            EXPECT_TRUE(o.popup);
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Snag, CannotBeResolvedWhileTheLandingNetIsInUse) {
    Out out;
    FishingTestScene& s = out.s;
    FishingScript::isZaczep() = true;
    s.net->gameObject()->SetActive(true);
    s.net->isPodbierakInUse = true;
    // False means nothing was resolved, and the snag has to remain set for later.
    EXPECT_FALSE(s.fishing->ZaczepControler());
    EXPECT_TRUE(FishingScript::isZaczep());
}

TEST(CutLine, ManualCutLosesTheTackleOfTheMethod) {
    struct Case {
        const char* name;
        int bait;  // 1 maggots under a float, 7 a spinner
        bool hooked;
        int hookAfter, floatAfter;
    };
    const Case cases[] = {
        {"float tackle", 1, false, 4, 4},
        {"float tackle with a fish on", 1, true, 4, 4},
        {"spinning: the lure and the line only", 7, false, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        FishingTestScene s(world);
        // Bait 7 switches the same tackle to spinning, where the hook and float are not part of
        // what is cut off and keep their count of 5.
        s.GiveTackle(1, 50, 1, 5, 1, 5, c.bait, 5);
        ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
        s.fish->next_take_time = 1e6f;
        if (c.hooked) HookTight(s, 0.3f, 0.0f);
        // Set in each case so that the cut can be seen to clear a snag as well as a catch.
        FishingScript::isZaczep() = true;
        s.fishing->CutLineManual();
        EXPECT_FALSE(FishingScript::isZaczep());
        EXPECT_FALSE(FishManager::isCatch());
        EXPECT_FALSE(s.fishing->isFishingMode);
        EXPECT_FALSE(s.bar->gameObject()->activeSelf());
        // 5 baits less one for the cut leave 4, or 3 when HookTight has already used one. The line
        // always ends at 50 - 1 - 2 = 47.
        EXPECT_EQ(s.Stock("Bait", c.bait), c.hooked ? 3 : 4) << "a hooked fish took one bait already";
        EXPECT_EQ(s.Stock("Line", 1), 47);
        EXPECT_EQ(s.Stock("Hook", 1), c.hookAfter);
        EXPECT_EQ(s.Stock("Float", 1), c.floatAfter);
        // Slightly more than a second: the mode goes back to Idle after a delay, not during the
        // call.
        s.Step(kFps + 1);
        EXPECT_EQ(s.fishing->Mode, FishingMode::Idle);
    }
}

TEST(InfoBox, OnePopUpAtATimeAndOnlyTheLatestWaits) {
    TestWorld world;
    FishingTestScene s(world);
    s.info->ShowInfoBox(2);
    EXPECT_FALSE(s.info->current_info) << "unknown kinds are ignored";
    s.info->ShowInfoBox(0);
    ASSERT_TRUE(s.info->current_info);
    EXPECT_EQ(s.info->current_info->name, "FishEscaped");
    EXPECT_EQ(s.info->current_info->transform()->parent(), s.info->transform());
    // Two requests arrive while the first box is still up. There is a single waiting place, so the
    // 1 replaces the 0.
    s.info->ShowInfoBox(0);
    s.info->ShowInfoBox(1);
    s.Step(kFps);
    EXPECT_EQ(s.info->current_info->name, "FishEscaped") << "still the first one";
    // The first box outlives one second but is gone after two, when the waiting one takes its
    // place and next_info becomes empty.
    s.Step(kFps);
    ASSERT_TRUE(s.info->current_info);
    EXPECT_EQ(s.info->current_info->name, "LineBroken") << "the latest request was shown next";
    EXPECT_FALSE(s.info->next_info);
    // Nothing follows the second box, which shows that the replaced request was dropped and not
    // queued.
    s.Step(2 * kFps);
    EXPECT_FALSE(s.info->current_info);
}

}  // namespace

// Whole catches on the small test scene, with the events recorded frame by frame.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingHooks.h"
#include "fishing/FishingScript.h"
#include "fishing/HandsOfFish.h"
#include "fishing/Lure.h"
#include "fishing/Podbierak.h"
#include "fishing/RaciczkiScript.h"
#include "engine/render/Camera.h"
#include "fishing/OriginJoystick.h"
#include "tests/fishing/controller/FishingTestScene.h"

using namespace tl;
using tl::testing::TestWorld;
using fishing_test::FishingTestScene;
using fishing_test::SceneOptions;

namespace {

constexpr int kFps = 30;  // TestWorld's default frame

// Reels until the fish is out of the water (lifted out or netted), or gives up after maxFrames.
bool ReelIn(FishingTestScene& s, int maxFrames = 4000) {
    // The state is tested before the crank is turned, so a fish that is already out costs no
    // frame. The default of 4000 frames is about 133 s at 30 frames a second.
    for (int i = 0; i < maxFrames; ++i) {
        if (s.fish->fishState != FishState::OnWater) return true;
        // Crank only turns the wheel, so the Step after it is what lets the game take up the turn.
        // 30 degrees a frame is 900 a second, or two and a half turns.
        s.Crank(30.0f);
        s.Step();
    }
    return false;
}

// Waits for a real bite, letting nibbles pass.
bool WaitForRealBite(FishingTestScene& s) { return s.WaitForBite(2, 60 * kFps); }

// Filters the event list down to the names in keep, at their first occurrence and in their
// original order. With keep {cast, bite}, the list cast, bite, nibble, bite becomes cast, bite.
// Comparing the result with keep itself therefore checks that each event happened and that the
// first occurrences came in that order, however many nibbles or repeated bites the run had.
std::vector<std::string> Only(const std::vector<std::string>& names, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (std::find(keep.begin(), keep.end(), n) != keep.end() &&
            std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    return out;
}

TEST(CatchRoad, SmallFishIsLiftedOutAndShownOnTheHook) {
    TestWorld world(7);
    FishingTestScene s(world);
    // The pairs are id and stock for line, hook, float and bait. The later stock checks count from
    // these numbers: 10 units of line become 9 after the cast, and 5 of bait become 4 after the
    // hooking.
    s.GiveTackle(1, 10, 1, 5, 1, 5, 1, 5);  // maggots take roach
    const Vec3 target = s.WaterPoint(15.0f, 2.0f);
    s.Aim(target);
    EXPECT_TRUE(s.throwButton->activeSelf()) << "a point on the water shows the cast button";
    s.PressCast();
    ASSERT_TRUE(s.StepUntil([&] { return s.fishing->isFishingMode; }, 600));
    EXPECT_NEAR(Vec3::Distance(s.floatPoint->transform()->position(), target), 0.0f, 0.05f);
    EXPECT_EQ(s.Stock("Line", 1), 9) << "a cast uses one unit of line";
    EXPECT_TRUE(s.floatCamera->enabled());

    ASSERT_TRUE(WaitForRealBite(s));
    const int landing = s.FrameOf("landing");
    // FrameOf gives -1 for an event that did not happen, which would win the min. A huge frame
    // number takes its place, so the earlier of the two real events is chosen.
    const int firstBite = std::min(s.FrameOf("bite") < 0 ? 1 << 30 : s.FrameOf("bite"),
                                   s.FrameOf("nibble") < 0 ? 1 << 30 : s.FrameOf("nibble"));
    // 5 s is 150 frames, and one frame of slack leaves 149.
    EXPECT_GE(firstBite - landing, 5 * kFps - 1) << "no bite in the first 5 s on the water";
    s.Flick();
    ASSERT_TRUE(FishManager::isCatch());
    EXPECT_FALSE(s.floatCamera->enabled()) << "a hooking strike switches the float view off";
    EXPECT_EQ(s.Stock("Bait", 1), 4) << "a hooked fish takes the float bait";
    ASSERT_TRUE(s.fish->currentCastFish);
    EXPECT_LT(s.fish->fish_weight, 1.2f);

    ASSERT_TRUE(ReelIn(s));
    EXPECT_EQ(s.fish->fishState, FishState::OnHook) << "lifted out";
    s.Step();
    EXPECT_EQ(s.fish->fishState, FishState::OnHookView) << "one frame later it hangs on the hook";
    EXPECT_FALSE(s.fishing->isFishingMode);
    // 5 s reaches past the catch panel, which the end of this test expects 4 s after the lift-out.
    s.Step(5 * kFps);
    EXPECT_EQ(s.fishing->Mode, FishingMode::FishViewHook);
    EXPECT_TRUE(s.catchPanel->activeSelf());
    EXPECT_FALSE(s.net->gameObject()->activeSelf()) << "a fish under 1.2 kg needs no landing net";

    s.fish->ResetFish();  // released
    // Events are recorded inside Step, so the reset made between frames enters the list here.
    s.Step();
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_EQ(s.fishing->Mode, FishingMode::Idle);
    EXPECT_FALSE(s.catchPanel->activeSelf());

    // Nibbles are left out of this list because their number depends on the random draws.
    const std::vector<std::string> expected = {"cast",   "flight",   "landing",      "bite",
                                               "strike", "hooked",   "fight",        "lift-out",
                                               "idle",   "look at fish", "catch panel", "reset"};
    EXPECT_EQ(Only(s.EventNames(), expected), expected);
    const int lift = s.FrameOf("lift-out");
    // The allowed error is two frames either way: 58 to 62 frames here, and 118 to 122 for the
    // panel below.
    EXPECT_NEAR(s.FrameOf("look at fish") - lift, 2 * kFps, 2);
    EXPECT_NEAR(s.FrameOf("catch panel") - lift, 4 * kFps, 2);
}

TEST(CatchRoad, HeavyFishGoesThroughTheLandingNetIntoTheHands) {
    TestWorld world(11);
    SceneOptions options;
    options.normalFish = {{13, {1.0f, 8.0f}}};  // common carp
    options.drag = 0.8f;
    FishingTestScene s(world, options);
    ASSERT_TRUE(s.Cast(s.WaterPoint(12.0f)));
    ASSERT_TRUE(WaitForRealBite(s));
    // Replaces the drawn weight after the bite and before the strike, so the hooked fish has a
    // known stamina: 4 * 2.5 + 1 = 11, as checked below.
    s.fish->fish_weight = 2.5f;  // heavy enough for the net
    s.Flick();
    ASSERT_TRUE(FishManager::isCatch());
    EXPECT_FLOAT_EQ(s.fish->max_fish_stenght, 11.0f);

    ASSERT_TRUE(ReelIn(s));
    // ReelIn returns as soon as the fish leaves the OnWater state, which is before the net has
    // passed it on to the hands.
    ASSERT_TRUE(s.StepUntil([&] { return s.hands->activeSelf(); }, 10 * kFps));
    s.Step();
    EXPECT_EQ(s.fish->fishState, FishState::OnIdle) << "landed: the fish is held in the hands view";
    EXPECT_TRUE(FishManager::isCatch()) << "landed and not yet kept or released";
    EXPECT_TRUE(s.catchPanel->activeSelf());
    GameObject* model = s.fish->currentCastFish.get();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->transform()->parent(), s.hands->GetComponent<HandsOfFish>()->FishCube->transform());

    const std::vector<std::string> expected = {"cast",   "flight", "landing",  "bite",     "strike",
                                               "hooked", "fight",  "landing net", "netted", "in hands", "catch panel"};
    EXPECT_EQ(Only(s.EventNames(), expected), expected);
    EXPECT_EQ(s.FrameOf("lift-out"), -1) << "a heavy fish is never lifted out by the line";
}

TEST(CatchRoad, StrikeDuringANibbleHooksNothingButPlaysTheStrike) {
    TestWorld world(3);
    FishingTestScene s(world);
    s.GiveTackle(1, 10, 1, 5, 1, 5, 1, 5);
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    // Kind 1 is a nibble and kind 2 a real bite. Striking on the very frame the wait ends keeps
    // the strike inside the nibble.
    ASSERT_TRUE(s.WaitForBite(1, 60 * kFps));
    s.Flick();
    GameObject* arms = GameObject::Find("Arms");
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_FALSE(FishManager::isTake());
    EXPECT_FALSE(s.fish->currentCastFish);
    EXPECT_TRUE(s.fishing->isCast);
    EXPECT_TRUE(AnimGetBool(arms, "isBlockFish"));
    EXPECT_EQ(s.Stock("Bait", 1), 5) << "a missed strike costs no bait";
    // 16 frames, one more than the 15 that make up 0.5 s.
    s.Step(kFps / 2 + 1);
    EXPECT_FALSE(AnimGetBool(arms, "isBlockFish")) << "the strike pose lasts 0.5 s";
    EXPECT_TRUE(s.fishing->isCast);
    // Together with the 16 frames above this makes 46, just past the 45 frames of 1.5 s.
    s.Step(kFps);
    EXPECT_FALSE(s.fishing->isCast) << "isCast lasts 1.5 s";
    EXPECT_TRUE(s.fishing->isFishingMode) << "the tackle stays out";
}

TEST(CatchRoad, BaitTheSpeciesDoesNotTakeGivesNoBiteAndAFloatAtRest) {
    TestWorld world(5);
    SceneOptions options;
    options.normalFish = {{16, {0.5f, 6.0f}}};  // pike: the starter earthworm does not suit it
    FishingTestScene s(world, options);
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    s.Step(20 * kFps);
    EXPECT_EQ(s.FrameOf("bite"), -1);
    EXPECT_EQ(s.FrameOf("nibble"), -1);
    // The drawn id proves that the check ran and found a fish, so the missing bites come from the
    // bait and not from an empty pool.
    EXPECT_EQ(s.fish->random_fish_id, 16) << "the species was drawn";
    EXPECT_EQ(s.FloatBehaviour(), 0);
    EXPECT_LE(s.fish->next_take_time, 3.0f) << "the next check follows the normal interval";
}

TEST(CatchRoad, TutorialMakesEveryBiteRealThreeSecondsLongEveryHalfSecond) {
    TestWorld world(9);
    // Set before the scene is built, so the tutorial counts as present from the scene's first
    // frame.
    FishingHooks::Current().tutorialPresent = [] { return true; };
    FishingTestScene s(world);
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    ASSERT_TRUE(s.StepUntil([] { return FishManager::isTake(); }, 10 * kFps));
    EXPECT_EQ(s.fish->random_cast, 2);
    // A tolerance of 0.05 s leaves room for one frame of countdown (0.033 s) but not for two.
    EXPECT_NEAR(s.fish->time_to_cast, 3.0f, 0.05f);
    EXPECT_NEAR(s.fish->next_take_time, 0.5f, 0.05f);
    EXPECT_EQ(s.FrameOf("nibble"), -1);
}

}  // namespace

namespace {

TEST(Spinning, LureBitesInItsBandTwitchTheRodAndAStrikeKeepsTheLure) {
    TestWorld world(13);
    SceneOptions options;
    options.normalFish = {{16, {0.5f, 3.0f}}};  // pike take the spinner
    FishingTestScene s(world, options);
    // Bait 7 is the spinner, and putting it on is what changes the method to Spinning.
    s.GiveTackle(1, 10, 1, 5, 1, 5, 7, 3);
    ASSERT_EQ(s.fishing->Method, FishingMethod::Spinning);
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    EXPECT_TRUE(s.lureCamera->enabled());
    EXPECT_FALSE(s.floatCamera->enabled());
    ASSERT_TRUE(s.StepUntil([] { return FishManager::isTake(); }, 30 * kFps));
    EXPECT_NEAR(s.fish->next_take_time, 1.5f, 0.05f) << "a lure is checked every 1.5 s";
    s.Step();
    // The bend follows the time left of the bite: 1 s left gives 50. One frame changes it by about
    // 1.7, more than the tolerance, so both values must belong to the same frame. The guard covers
    // a bite that ended during the step.
    if (FishManager::isTake()) EXPECT_NEAR(s.fishing->rod_bend_by_throw, s.fish->time_to_cast * 50.0f, 1.0f);
    // Returns without stepping if the current bite is already a real one; otherwise it waits for a
    // later one.
    ASSERT_TRUE(s.WaitForBite(2, 60 * kFps));
    s.Flick();
    ASSERT_TRUE(FishManager::isCatch());
    EXPECT_FALSE(s.lureCamera->enabled());
    EXPECT_EQ(s.Stock("Bait", 7), 3) << "a hooked fish does not use up the lure";
}

TEST(Spinning, ALureOutsideItsBandGetsNoBite) {
    // Seed, pool, tackle and cast point repeat the test above, so the lure's band is the one thing
    // that differs.
    TestWorld world(13);
    SceneOptions options;
    options.normalFish = {{16, {0.5f, 3.0f}}};
    FishingTestScene s(world, options);
    s.GiveTackle(1, 10, 1, 5, 1, 5, 7, 3);
    // Must come after GiveTackle, because the Lure component belongs to the model of the spinner.
    // The test model's own band of -1 to 1 would let the fish bite.
    GameObject::FindObjectOfType<Lure>()->lureTakeRegion = {5.0f, 6.0f};
    ASSERT_TRUE(s.Cast(s.WaterPoint(14.0f)));
    s.Step(20 * kFps);
    EXPECT_EQ(s.FrameOf("bite"), -1);
    EXPECT_EQ(s.FrameOf("nibble"), -1);
    EXPECT_GT(s.fish->time_to_cast + s.fish->next_take_time, 0.0f) << "checks kept coming";
}

}  // namespace

// The biting fish's weight and species, the pools and zones, the fight's runs and the reset.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "fishing/FishManager.h"
#include "fishing/FishZone.h"
#include "fishing/FishingScript.h"
#include "fishing/LevelManager.h"
#include "engine/render/Camera.h"
#include "fishing/OriginJoystick.h"
#include "tests/fishing/controller/FishingTestScene.h"

using namespace tl;
using tl::testing::TestWorld;
using fishing_test::FishingTestScene;
using fishing_test::SceneOptions;

namespace {

constexpr int kFps = 30;

// Scales to hundredths and measures the distance to the nearest whole number. 2.35 lands on 235
// within the tolerance that float rounding needs, while 2.355 gives 235.5 and fails.
bool IsHundredths(float w) { return std::fabs(w * 100.0f - std::round(w * 100.0f)) < 1e-3f; }

TEST(FishWeight, BaitHookAndSpeciesMaximumShapeTheWeight) {
    TestWorld world(17);
    // With a bait factor of 1 the result is exact: a hook of size h adds base / (2h), and size 0
    // adds nothing. Size 16 on 1.0 gives 1 + 1/32 = 1.03125, rounded to 1.03. Size 2 on 0.5 gives
    // 0.625, and the tie goes to the even hundredth, 0.62.
    struct Case {
        const char* name;
        float base, factor;
        int hook;
        float max, expected;
    };
    const Case cases[] = {
        {"bait factor 1 leaves the base weight", 0.8f, 1.0f, 0, 10.0f, 0.8f},
        {"hook size 1 adds half again", 1.0f, 1.0f, 1, 10.0f, 1.5f},
        {"hook size 2 adds a quarter", 1.0f, 1.0f, 2, 10.0f, 1.25f},
        {"hook size 16 adds a thirty-second, rounded", 1.0f, 1.0f, 16, 10.0f, 1.03f},
        {"a half hundredth rounds to even", 0.5f, 1.0f, 2, 10.0f, 0.62f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FishManager::FishWeight(c.base, c.factor, c.hook, c.max), c.expected) << c.name;

    // These two results vary from call to call, so the loop checks their range over many draws.
    for (int i = 0; i < 300; ++i) {
        // The base of 3 is already over the maximum of 2. The weight is then spread from 2 to 2.35
        // instead of stopping at exactly 2.
        const float over = FishManager::FishWeight(3.0f, 1.5f, 4, 2.0f);
        ASSERT_GE(over, 2.0f);
        ASSERT_LE(over, 2.35f);
        ASSERT_TRUE(IsHundredths(over)) << over;
        // Without a hook bonus the bait factor sets an upper limit, so the weight falls between 1
        // and 1.6 times the base.
        const float bait = FishManager::FishWeight(1.0f, 1.6f, 0, 10.0f);
        ASSERT_GE(bait, 1.0f);
        ASSERT_LE(bait, 1.6f);
    }
}

TEST(FishWeight, BaitDecidesWhichSpeciesTake) {
    TestWorld world;
    CreateGameManagerObject();
    // The manager needs a frame to start before the static bait check is used.
    world.Step();
    EXPECT_TRUE(FishManager::CheckBaitForFish(0, 0)) << "earthworm, roach";
    EXPECT_FALSE(FishManager::CheckBaitForFish(16, 0)) << "earthworm, pike";
    EXPECT_TRUE(FishManager::CheckBaitForFish(16, 7)) << "spinner, pike";
    // An unknown bait id is answered with false, not with a failure.
    EXPECT_FALSE(FishManager::CheckBaitForFish(0, 99)) << "no such bait";
}

// A level and one fish zone with no angler or tackle, so the tests can call RandomFish directly
// and move the zone in and out of reach.
struct Pools : ::testing::Test {
    TestWorld world{23};
    LevelManager* level = nullptr;
    GameObject* zone = nullptr;
    void SetUp() override {
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        zone = GameObject::Create("Zone");
        // The scale sets the zone's reach: the tests below place it at 4.9 to be inside and at 6
        // or 100 to be outside.
        zone->transform()->SetLocalScale({5, 1, 5});
        zone->AddComponent<FishZone>();
        level->fishZones = {{zone, {{1, {0, 2.0f}}, {2, {0, 2.0f}}}}};
        world.Step();
    }
    // Each successful draw leaves its result in level->fishTake. The map gets a key only for a
    // species that was drawn, so its size is the number of different species seen.
    std::map<int, int> Draw(int n) {
        std::map<int, int> counts;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(level->RandomFish());
            ++counts[level->fishTake.fishID];
        }
        return counts;
    }
};

TEST_F(Pools, EmptyPoolGivesNoFish) {
    zone->transform()->SetPosition({100, 0, 0});
    EXPECT_FALSE(level->RandomFish());
}

TEST_F(Pools, ZoneSpeciesJoinWithinTheRadiusAndRepeatsWeighTheDraw) {
    // Inside the zone the pool becomes 1 from the lake plus 1 and 2 from the zone, so species 1
    // holds two of three places. Over 3000 draws the standard deviation of its share is about
    // 0.009, which puts the 0.04 tolerance beyond four of them.
    level->normalFish = {{1, {0, 2.0f}}};
    zone->transform()->SetPosition({6, 0, 0});  // the reference point is the level's own place here
    auto far = Draw(600);
    EXPECT_EQ(far.size(), 1u) << "outside the radius only the lake's species";
    zone->transform()->SetPosition({4.9f, 0, 0});
    auto near = Draw(3000);
    ASSERT_EQ(near.size(), 2u);
    const float share = static_cast<float>(near[1]) / 3000.0f;
    EXPECT_NEAR(share, 2.0f / 3.0f, 0.04f) << "roach is listed twice";
}

TEST_F(Pools, BaseWeightLiesBetweenAHundredGramsAndTheMaximum) {
    level->normalFish = {{3, {0, 2.5f}}, {4, {0, 0.15f}}};
    zone->transform()->SetPosition({100, 0, 0});
    float lowest = 100, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(level->RandomFish());
        const float w = level->fishTake.weight;
        // Species 4 lists a maximum of 0.15, below the 0.2 where the draw starts, so its upper
        // limit here is 0.2. Losing half of 0.2 gives the lower limit of 0.1.
        const float max = level->fishTake.fishID == 3 ? 2.5f : 0.2f;
        ASSERT_GE(w, 0.1f);
        ASSERT_LE(w, max);
        lowest = std::min(lowest, w);
        highest = std::max(highest, w);
    }
    EXPECT_LT(lowest, 0.2f) << "the draw from [0.2, max] loses up to half of itself";
    EXPECT_GT(highest, 2.0f);
}

// The tackle out with a fish of `weight` hooked directly, no bites and no reeling.
struct Hooked {
    // Declared before the scene because the scene is constructed from it and keeps using it;
    // members are built in this order and destroyed in reverse.
    TestWorld world;
    FishingTestScene s;
    Hooked(uint32_t seed, float weight) : world(seed), s(world) {
        EXPECT_TRUE(s.Cast(s.WaterPoint(15.0f)));
        // Puts the next bite check a million seconds away, so no new bite disturbs the fight.
        s.fish->next_take_time = 1e6f;
        s.drag->SetValue(0.95f);
        // The weight has to be in place before CreateFish, so that the fish is made with it and
        // not with a drawn one.
        s.fish->fish_weight = weight;
        s.fish->CreateFish(0);
        // isCatch returns a reference to a shared flag. Setting it by hand stands for the strike
        // that this fixture skips.
        FishManager::isCatch() = true;
    }
    // Counts the changes from not running to running, so a run that lasts many frames counts once.
    // A run already going before the call also counts, because was starts as false.
    int CountRuns(int frames) {
        int runs = 0;
        bool was = false;
        for (int f = 0; f < frames; ++f) {
            s.Step();
            if (s.fish->isFishForce && !was) ++runs;
            was = s.fish->isFishForce;
        }
        return runs;
    }
};

TEST(Fight, OnlyFishOfAKilogramOrMoreRunAndHeavierOnesMoreOften) {
    Hooked light(31, 0.99f);
    EXPECT_EQ(light.CountRuns(60 * kFps), 0) << "under 1 kg a fish never runs";

    Hooked medium(31, 1.99f);
    const int mediumRuns = medium.CountRuns(60 * kFps);
    EXPECT_GT(mediumRuns, 0);
    EXPECT_LT(mediumRuns, 40) << "a 1.99 kg fish passes the draw only at n = 0";
}

TEST(Fight, StaminaStartsAtFourTimesTheWeightPlusOneAndRunsStopAtFive) {
    Hooked h(41, 2.0f);
    // 4 * 2.0 + 1 = 9.
    EXPECT_FLOAT_EQ(h.s.fish->max_fish_stenght, 9.0f);
    h.s.joystick->virtualAxes = {0, 1};  // holding the joystick up tires it faster
    ASSERT_TRUE(h.s.StepUntil([&] { return h.s.fish->max_fish_stenght <= 5.0f; }, 120 * kFps));
    // StepUntil stops on the first frame at or below 5, so a value still above 4.5 shows that the
    // drain goes in small steps.
    EXPECT_GT(h.s.fish->max_fish_stenght, 4.5f) << "drained only while running";
    EXPECT_FALSE(h.s.fish->isFishForce);
    // The joystick is still held up during these 20 s, and even so no run starts.
    EXPECT_EQ(h.CountRuns(20 * kFps), 0) << "too tired to run again";
    EXPECT_GE(h.s.fish->fish_stenght, 1.0f);
    EXPECT_LE(h.s.fish->fish_stenght, 100.0f);
}

TEST(Fight, LightFishComeInWithoutAFight) {
    Hooked h(43, 0.39f);
    h.s.Step(10 * kFps);
    EXPECT_EQ(h.s.fish->fish_stenght, 0.0f) << "no pull under 0.4 kg";
    EXPECT_FALSE(h.s.fish->isFishForce);
    Hooked fighter(43, 0.4f);
    fighter.s.Step(kFps);
    EXPECT_GE(fighter.s.fish->fish_stenght, 1.0f) << "0.4 kg fights";
}

TEST(Fight, HookedFishHolderStaysHalfAMetreUnderTheWater) {
    Hooked h(47, 0.6f);
    h.s.Step(5);
    EXPECT_LE(h.s.holder->transform()->position().y, fishing_test::kWaterY - 0.5f + 1e-4f);
    const float scale = h.s.fish->currentCastFish->transform()->localScale().x;
    // For 0.6 kg this is 0.02 * 1.82 = 0.0364, well inside the limits of 0.005 and 0.06, so the
    // formula itself is tested and not the clamp.
    EXPECT_NEAR(scale, std::clamp(0.02f * (0.6f + 1.22f), 0.005f, 0.06f), 1e-5f);
}

TEST(Reset, TwiceInARowLeavesTheSameClearedState) {
    Hooked h(53, 1.5f);
    h.s.Step(10);
    // Copies the state into one tuple so that two resets can be compared at once. The std::get
    // calls below go by position: 0 is isCatch, 8 the fish state and 11 whether the fish object is
    // gone. Adding a field in the middle shifts those numbers.
    auto snapshot = [&] {
        const FishManager& f = *h.s.fish;
        return std::make_tuple(FishManager::isCatch(), FishManager::isTake(), f.time_to_cast, f.FishFightingTime,
                               f.fish_stenght, f.max_fish_stenght, f.fish_weight, f.isFishForce,
                               static_cast<int>(f.fishState), h.s.fishing->isFishingMode,
                               static_cast<int>(h.s.fishing->Mode), f.currentCastFish.get() == nullptr,
                               h.s.catchPanel->activeSelf(), h.s.hands->activeSelf());
    };
    h.s.fish->ResetFish();
    const auto once = snapshot();
    // No frame runs between the two resets, so the second one works on exactly what the first one
    // left.
    h.s.fish->ResetFish();
    EXPECT_EQ(snapshot(), once);
    EXPECT_FALSE(std::get<0>(once));
    EXPECT_EQ(std::get<8>(once), static_cast<int>(FishState::OnIdle));
    EXPECT_TRUE(std::get<11>(once));
}

}  // namespace

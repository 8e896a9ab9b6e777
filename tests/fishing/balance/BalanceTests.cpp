// Line breaks in a fight with the shipped tackle strengths: a fish heavy for the starter tackle snaps the
// line at full drag while the crank turns, a drag of 0.9 saves it, and a small fish never gets near.

#include <gtest/gtest.h>

#include <algorithm>

#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/LineTensonBar.h"
#include "tests/fishing/controller/FishingTestScene.h"

using tl::testing::TestWorld;
using fishing_test::FishingTestScene;
using fishing_test::SceneOptions;

namespace {

constexpr int kFps = 30;               // TestWorld's default frame
constexpr float kReelDegrees = 18.0f;  // crank turn per frame while R is held (540 degrees a second)

struct Fight {
    bool broken = false;  // the line gave and the fish is gone
    bool landed = false;  // out of the water
    int topLevel = 0;     // highest tension bar level seen
    float seconds = 0.0f;
};

// Hooks a fish of `species` weighing `kg` on the starter tackle 14 m out and reels every frame at the
// given drag until the fight ends or two minutes pass.
Fight FightOnStarterTackle(int species, float kg, float drag) {
    TestWorld world(1);
    SceneOptions options;
    options.normalFish = {{species, {kg, kg}}};
    options.drag = drag;
    FishingTestScene s(world, options);
    Fight fight;
    EXPECT_FLOAT_EQ(s.equipment->currentRodTenson, s.gm->game_rods[0].Tenson) << "the starter rod";
    EXPECT_FLOAT_EQ(s.equipment->currentLineTenson, s.gm->game_lines[0].Tenson) << "the starter line";
    if (!s.Cast(s.WaterPoint(14.0f)) || !s.WaitForBite(2, 120 * kFps)) {
        ADD_FAILURE() << "no bite";
        return fight;
    }
    s.fish->fish_weight = kg;
    s.Flick();
    if (!FishManager::isCatch()) {
        ADD_FAILURE() << "the strike hooked nothing";
        return fight;
    }
    for (int i = 0; i < 120 * kFps; ++i) {
        s.Crank(kReelDegrees);
        s.Step();
        fight.seconds = static_cast<float>(i + 1) / kFps;
        if (!FishManager::isCatch()) {
            fight.broken = true;
            break;
        }
        if (s.fish->fishState != FishState::OnWater) {
            fight.landed = true;
            break;
        }
        fight.topLevel = std::max(fight.topLevel, s.bar->level());
    }
    return fight;
}

TEST(LineBreak, StarterTackleGivesUnderAHeavyFishAtFullDragOnly) {
    struct Case {
        const char* name;
        int species;
        float kg, drag;
        bool broken;
        int minLevel, maxLevel;  // the highest bar level reached lies in this range
    };
    const Case cases[] = {
        {"5 kg carp at full drag snaps the line", 13, 5.0f, 1.0f, true, 10, 10},
        {"the same carp at drag 0.9 is landed", 13, 5.0f, 0.9f, false, 9, 9},
        {"0.3 kg roach at full drag is landed", 0, 0.3f, 1.0f, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fight fight = FightOnStarterTackle(c.species, c.kg, c.drag);
        EXPECT_EQ(fight.broken, c.broken) << "after " << fight.seconds << " s";
        EXPECT_EQ(fight.landed, !c.broken) << "the fight ends within two minutes";
        EXPECT_GE(fight.topLevel, c.minLevel);
        EXPECT_LE(fight.topLevel, c.maxLevel);
        if (c.broken) {
            EXPECT_GT(fight.seconds, 2.0f) << "ten levels are held for 2 s before the line gives";
        }
    }
}

}  // namespace

/*
 * Checks how the equipment component turns stored or chosen ids into models in the scene, and what
 * follows from a change: parents, fishing method, tension values, rings and stored keys. A test
 * stores its choices through the rig, starts the angler and then calls the Change, Next or
 * HideShowRod methods and compares the results. Two tests clear a model path in the manager's
 * catalogue after the start, so that the next change meets an entry with no model.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/MeshRenderer.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishingScript.h"
#include "fishing/Rod.h"
#include "tests/fishing/equipment/EquipmentRig.h"

using equipment_test::Rig;
using tl::SecurePrefs;
using tl::testing::TestWorld;

namespace {

// A bait's index in the catalogue is also its id. With no spinning bait this returns -1, which the
// caller must rule out before using it as an id.
int FirstLure(const GameManager& gm) {
    for (size_t i = 0; i < gm.game_baits.size(); ++i)
        if (gm.game_baits[i].isSpinningMethod) return static_cast<int>(i);
    return -1;
}

// All six ids differ from 0, so a piece left on its starter item would fail the comparison.
TEST(TackleModels, StartBuildsTheStoredTackleIntoItsAttachPoints) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Rod", 3, 1);
    rig.Own("Reel", 2, 1);
    rig.Own("Line", 4, 100);
    rig.Own("Float", 1, 2);
    rig.Own("Hook", 5, 3);
    rig.Own("Bait", 2, 4);
    rig.StartAngler();
    ActiveEqupment& e = *rig.equipment;
    EXPECT_EQ(e.currentRodId, 3);
    EXPECT_EQ(e.currentReelId, 2);
    EXPECT_EQ(e.currentLineId, 4);
    EXPECT_EQ(e.currentFloatId, 1);
    EXPECT_EQ(e.currentHookId, 5);
    EXPECT_EQ(e.currentBaitId, 2);
    ASSERT_TRUE(e.currentRod && e.currentReel && e.currentFloat && e.currentHook && e.currentBait);
    EXPECT_EQ(e.currentRod->transform()->parent(), e.rodContainer->transform());
    // The reel hangs in a container that belongs to the rod model, which is why a reel cannot go
    // on without a rod.
    EXPECT_EQ(e.currentReel->transform()->parent(), e.currentRod->GetComponent<Rod>()->reelContainer->transform());
    EXPECT_EQ(e.currentFloat->transform()->parent(), e.floatContainer->transform());
    EXPECT_FALSE(e.currentRod->GetComponent<tl::BoxCollider>()->enabled()) << "tackle colliders are off in the hand";
    EXPECT_FALSE(e.currentBait->GetComponent<tl::BoxCollider>()->enabled());
    EXPECT_EQ(e.currentRod->transform()->localPosition(), tl::Vec3(0, 0.1f, 0)) << "the template's own place";
    EXPECT_FLOAT_EQ(e.currentRodTenson, rig.gm->game_rods[3].Tenson);
    EXPECT_FLOAT_EQ(e.currentLineTenson, rig.gm->game_lines[4].Tenson);
    EXPECT_FLOAT_EQ(rig.fishing->throwMaxRange, rig.gm->game_rods[3].range_cast);
    // Just one rod is built in this world, so the tag lookup finds that rod's own points.
    EXPECT_EQ(rig.fishing->linePoint.get(), tl::GameObject::FindWithTag("LinePoint"));
    EXPECT_EQ(rig.fishing->lineRodAttach.get(), tl::GameObject::FindWithTag("AttachLinePoint"));
    EXPECT_EQ(rig.fishing->Method, FishingMethod::Float);
    // The 100 owned at the start become the full measure, so the ring stands at 100/100.
    EXPECT_EQ(e.currentLineStartAmount, 100);
    EXPECT_FLOAT_EQ(rig.lineRing->value, 1.0f);
}

TEST(TackleModels, ChangingToALureAndBackFollowsTheMethod) {
    TestWorld world;
    Rig rig(world);
    int interactableRefreshes = 0;
    // Set before StartAngler, so bait changes made during the start count too. The test makes two
    // changes itself, and the total expected is 3.
    EquipmentHooks::Current().tackleChanged = [&](std::string_view type, bool refresh, const std::string&) {
        if (type == "Bait" && refresh) ++interactableRefreshes;
    };
    rig.Own("Hook", 4, 2);
    rig.StartAngler();
    ActiveEqupment& e = *rig.equipment;
    // The lure is looked up rather than given as a fixed id, so reordering the catalogue does not
    // break the test.
    const int lure = FirstLure(*rig.gm);
    ASSERT_GE(lure, 0);
    e.ChangeBait(lure);
    EXPECT_EQ(rig.fishing->Method, FishingMethod::Spinning);
    EXPECT_FALSE(e.currentHook) << "a lure has no hook model";
    // The hook reference goes empty, but the float is only deactivated, so its object must still
    // be there to ask.
    EXPECT_FALSE(e.currentFloat->activeSelf()) << "and no float";
    EXPECT_EQ(SecurePrefs::GetInt("CurrentBAIT"), lure);
    // Bait 0 is not a lure, so the method goes back to Float and the hook has to be rebuilt from
    // its stored id.
    e.ChangeBait(0);
    EXPECT_EQ(rig.fishing->Method, FishingMethod::Float);
    EXPECT_TRUE(e.currentFloat->activeSelf());
    ASSERT_TRUE(e.currentHook);
    EXPECT_EQ(e.currentHookId, 4) << "the stored hook comes back";
    EXPECT_EQ(interactableRefreshes, 3) << "the Float and Hook buttons re-check each bait change";
}

// From the last index the next bait is 0. Two steps from float 0 reach 2, although the player owns
// none of those floats.
TEST(TackleModels, NextStepsThroughTheWholeCatalogueAndWraps) {
    TestWorld world;
    Rig rig(world);
    const int lastBait = static_cast<int>(rig.gm->game_baits.size()) - 1;
    rig.Use("Bait", lastBait);
    rig.StartAngler();
    EXPECT_EQ(rig.equipment->currentBaitId, lastBait) << "not owned, still put on";
    rig.equipment->NextBait();
    EXPECT_EQ(rig.equipment->currentBaitId, 0);
    rig.equipment->NextFloat();
    rig.equipment->NextFloat();
    EXPECT_EQ(rig.equipment->currentFloatId, 2);
}

TEST(TackleModels, AnEntryWithoutAModelOnlyRemovesTheOldOne) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Float", 1, 2);
    rig.StartAngler();
    // Cleared only after the start, so float 1 is already in place and there is an old model to
    // remove.
    rig.gm->game_floats[3].Model.clear();
    ActiveEqupment& e = *rig.equipment;
    const float ring = rig.floatRing->value;
    e.ChangeFloat(3);
    EXPECT_FALSE(e.currentFloat);
    // No frame runs between the change and this count, so a removal put off to the end of the
    // frame would show here. The id, the stored key and the ring all stay with float 1.
    EXPECT_EQ(e.floatContainer->transform()->childCount(), 0) << "removed at once, not at the end of the frame";
    EXPECT_EQ(e.currentFloatId, 1);
    EXPECT_EQ(SecurePrefs::GetInt("CurrentFLOAT"), 1);
    EXPECT_FLOAT_EQ(rig.floatRing->value, ring);
}

TEST(TackleModels, ReelNeedsARodAndBadIdsChangeNothing) {
    TestWorld world;
    Rig rig(world);
    rig.StartAngler();
    ActiveEqupment& e = *rig.equipment;
    // Changing to a rod without a model is how the test takes the rod away; the reel change after
    // it must then leave id 0 alone.
    rig.gm->game_rods[0].Model.clear();
    e.ChangeRod(0);
    EXPECT_FALSE(e.currentRod);
    e.ChangeReel(1);
    EXPECT_EQ(e.currentReelId, 0) << "no rod, no reel change at all";
    // 999 is taken to lie past the end of the catalogue; the bait that is on must survive the
    // refused change.
    e.ChangeBait(999);
    EXPECT_EQ(e.currentBaitId, 0);
    EXPECT_TRUE(e.currentBait);
}

TEST(TackleModels, HidingTheRodHidesRodAndTackle) {
    TestWorld world;
    Rig rig(world);
    rig.StartAngler();
    ActiveEqupment& e = *rig.equipment;
    e.HideShowRod(false);
    // Passing true includes inactive objects, so a renderer on a switched-off child is checked as
    // well.
    for (auto* r : e.currentRod->GetComponentsInChildren<tl::MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    e.HideShowRod(true);
    for (auto* r : e.currentRod->GetComponentsInChildren<tl::MeshRenderer>(true)) EXPECT_TRUE(r->enabled());
}

}  // namespace

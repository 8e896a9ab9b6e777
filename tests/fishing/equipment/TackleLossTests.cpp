/*
 * Checks what losing tackle does to the stock, the item in use, the progress ring and the small
 * loss badge. Each test makes a fresh world and rig, gives the player items, starts the angler and
 * then calls SubCurrentPlayerItem. Stock, ids and rings are read straight after the call. Badges
 * need further frames, because a loss only leaves a pending flag, text and icon, which become a
 * badge once the angler is idle and no fish is on.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/ButtonAddSubPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "tests/fishing/equipment/EquipmentRig.h"

using equipment_test::Rig;
using tl::testing::TestWorld;

namespace {

// One row is a start state, a single loss and the expected end state. `stock` is not used when
// `id` is 0, because the test then skips Own.
struct LossCase {
    const char* name;
    const char* type;
    int id;
    int stock;          // owned before the loss
    int amount;         // lost
    int stockAfter;     // of the item in use, 0 = no longer owned
    int idAfter;        // the item in use afterwards
    float ringAfter;
    const char* badge;  // pending text, "" for none
};

// The final return serves Bait, here and in the two helpers below, so a row's type must be one of
// these four kinds.
BindCircleForImage* RingOf(Rig& rig, const std::string& type) {
    if (type == "Line") return rig.lineRing;
    if (type == "Hook") return rig.hookRing;
    if (type == "Float") return rig.floatRing;
    return rig.baitRing;
}

int CurrentId(const ActiveEqupment& e, const std::string& type) {
    if (type == "Line") return e.currentLineId;
    if (type == "Hook") return e.currentHookId;
    if (type == "Float") return e.currentFloatId;
    return e.currentBaitId;
}

// The comma operator fills `text` and then returns the flag, so `text` is overwritten even when
// nothing is pending.
bool Pending(const ActiveEqupment& e, const std::string& type, std::string& text) {
    if (type == "Line") return text = e.lostLineLastText, e.isLostLineShow;
    if (type == "Hook") return text = e.lostHookLastText, e.isLostHookShow;
    if (type == "Float") return text = e.lostFloatLastText, e.isLostFloatShow;
    return text = e.lostBaitLastText, e.isLostBaitShow;
}

TEST(TackleLoss, StockRingsAndFallBackToTheStarterItem) {
    // The ring shows what is left over the amount at the start: 3 baits less 1 give 2/3, and 150
    // of line less 2 give 148/150. A line that lands exactly on 0 keeps its id and a full ring,
    // while one that would go below 0 falls back to id 0. Bait and hook fall back as soon as they
    // reach 0. The starter items report a stock of -1 before and after, and raise no badge.
    const LossCase cases[] = {
        {"last bait puts the starter bait on", "Bait", 1, 1, 1, 0, 0, 1.0f, "-1"},
        {"one of three baits leaves two thirds", "Bait", 1, 3, 1, 2, 1, 2.0f / 3.0f, "-1"},
        {"line of 150 loses 2", "Line", 2, 150, 2, 148, 2, 148.0f / 150.0f, "-2"},
        {"line of exactly 2 is used up but stays on", "Line", 2, 2, 2, 0, 2, 1.0f, "-2"},
        {"line of 1 losing 2 puts line 0 on", "Line", 2, 1, 2, 0, 0, 1.0f, "-2"},
        {"last hook puts the starter hook on", "Hook", 3, 1, 1, 0, 0, 1.0f, "-1"},
        {"one of four floats", "Float", 2, 4, 1, 3, 2, 0.75f, "-1"},
        {"starter bait is never used up", "Bait", 0, 0, 1, -1, 0, 1.0f, ""},
        {"starter line is never used up", "Line", 0, 0, 2, -1, 0, 1.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Rig rig(world);
        // With nothing stored the equipment starts on id 0, which the assertion below confirms, so
        // the starter rows need no purchase.
        if (c.id != 0) rig.Own(c.type, c.id, c.stock);
        rig.StartAngler();
        ActiveEqupment& e = *rig.equipment;
        ASSERT_EQ(CurrentId(e, c.type), c.id);
        e.SubCurrentPlayerItem(c.type, c.amount);
        EXPECT_EQ(CurrentId(e, c.type), c.idAfter);
        // Asks for the item that was lost from, not the one now in use, so after a fall-back this
        // is 0 and not the starter's -1.
        EXPECT_EQ(rig.Stock(c.type, c.id), c.stockAfter);
        EXPECT_NEAR(RingOf(rig, c.type)->value, c.ringAfter, 1e-5f);
        std::string text;
        // An empty expected text means that no badge may be pending; the text itself is compared
        // only for rows that expect one.
        EXPECT_EQ(Pending(e, c.type, text), c.badge[0] != '\0');
        if (c.badge[0]) {
            EXPECT_EQ(text, c.badge);
        }
    }
}

// The start amount is replaced along with the item: it goes from the 1 bait owned to -1, the count
// that stands for an unlimited starter.
TEST(TackleLoss, StarterFallBackRecordsTheUnlimitedStartAmount) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Bait", 1, 1);
    rig.StartAngler();
    EXPECT_EQ(rig.equipment->currentBaitStartAmount, 1);
    rig.equipment->SubCurrentPlayerItem("Bait", 1);
    EXPECT_EQ(rig.equipment->currentBaitStartAmount, -1);
    // Own had stored 1 here, so reading 0 shows that the choice was overwritten. The default of 99
    // tells a missing key from a stored 0.
    EXPECT_EQ(tl::SecurePrefs::GetInt("CurrentBAIT", 99), 0) << "the fall-back is stored for the next scene";
    EXPECT_EQ(rig.equipment->lostBaitLastIcon, rig.IconOf(rig.gm->game_baits[1].Icon)) << "the lost bait's icon";
}

// Follows one line through two losses: 2 less 2 leaves 0 and id 3 stays on, then losing 1 more
// from 0 puts id 0 on.
TEST(TackleLoss, ALineUsedUpToZeroFallsBackAtTheNextLoss) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Line", 3, 2);
    rig.StartAngler();
    rig.equipment->SubCurrentPlayerItem("Line", 2);
    EXPECT_EQ(rig.equipment->currentLineId, 3);
    rig.equipment->SubCurrentPlayerItem("Line", 1);
    EXPECT_EQ(rig.equipment->currentLineId, 0);
}

// Neither type is one of the four kinds that can be lost, so the bait stock stays at 5 and no
// pending flag is raised.
TEST(TackleLoss, OtherKindsChangeNothing) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Bait", 2, 5);
    rig.StartAngler();
    rig.equipment->SubCurrentPlayerItem("Rod", 1);
    rig.equipment->SubCurrentPlayerItem("Groundbait", 1);
    EXPECT_EQ(rig.Stock("Bait", 2), 5);
    EXPECT_FALSE(rig.equipment->isLostBaitShow || rig.equipment->isLostLineShow || rig.equipment->isLostHookShow ||
                 rig.equipment->isLostFloatShow);
}

TEST(TackleLoss, BadgesWaitUntilTheAnglerIsIdleAndShowOnceWithTheLastLoss) {
    TestWorld world;
    Rig rig(world);
    rig.Own("Bait", 1, 5);
    rig.Own("Hook", 2, 5);
    rig.StartAngler();
    ActiveEqupment& e = *rig.equipment;
    // The mode is set before the losses and no frame runs in between, so no badge can slip out
    // early.
    rig.fishing->Mode = FishingMode::Fishing;
    e.SubCurrentPlayerItem("Bait", 1);
    e.SubCurrentPlayerItem("Bait", 1);
    e.SubCurrentPlayerItem("Hook", 1);
    world.Step(10);
    EXPECT_EQ(rig.BadgesUnder(rig.baitRing), 0) << "not while the tackle is out";
    EXPECT_TRUE(e.isLostBaitShow);

    // The mode now allows a badge, which leaves the fish's state as the only thing holding it
    // back.
    rig.fishing->Mode = FishingMode::Idle;
    rig.fish->fishState = FishState::OnWater;
    world.Step(10);
    EXPECT_EQ(rig.BadgesUnder(rig.baitRing), 0) << "not while a fish is on";

    // With both conditions met a single frame is enough, and showing the badge clears the pending
    // flag.
    rig.fish->fishState = FishState::OnIdle;
    world.Step();
    EXPECT_EQ(rig.BadgesUnder(rig.baitRing), 1) << "several losses of one kind show one badge";
    EXPECT_EQ(rig.BadgesUnder(rig.hookRing), 1);
    EXPECT_EQ(rig.BadgesUnder(rig.lineRing), 0);
    EXPECT_FALSE(e.isLostBaitShow);
    world.Step(10);
    EXPECT_EQ(rig.BadgesUnder(rig.baitRing), 1) << "shown once";

    // The rig puts nothing under a ring, so the first child is the badge. Two baits were lost one
    // at a time, and the text is the last loss, -1, not the sum.
    auto* badge = rig.baitRing->transform()->GetChild(0)->gameObject()->GetComponent<ButtonAddSubPanel>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->itemCountText->text, "-1");
    EXPECT_EQ(badge->itemImage->sprite, rig.IconOf(rig.gm->game_baits[1].Icon));
}

TEST(TackleLoss, BadgeFadesInHoldsAndFadesOut) {
    // Frames of 0.02 s are short enough for the 0.05 s margins around the fade times below.
    TestWorld world(1, 0.02f);
    Rig rig(world);
    rig.Own("Bait", 1, 5);
    rig.StartAngler();
    rig.equipment->SubCurrentPlayerItem("Bait", 1);
    world.Step();
    ASSERT_EQ(rig.BadgesUnder(rig.baitRing), 1);
    auto* own = rig.baitRing->transform()->GetChild(0)->gameObject()->GetComponent<tl::Image>();
    auto* badge = own->gameObject()->GetComponent<ButtonAddSubPanel>();
    EXPECT_FLOAT_EQ(own->tintColor().a, 0.0f) << "made invisible";
    // Counted from the badge's first frame, the checks fall at about 0.45 s (still invisible),
    // 1.05 s (fully shown), 1.95 s (still held) and 3.15 s (gone).
    world.StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(own->tintColor().a, 0.0f) << "fade-in starts 0.5 s after creation";
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(own->tintColor().a, 1.0f);
    EXPECT_TRUE(badge->isFadeOut);
    world.StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(own->tintColor().a, 1.0f) << "held for a second";
    world.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(own->tintColor().a, 0.0f);
    // The count has to fade with the badge's own image, or the number would stay behind on the
    // screen.
    EXPECT_FLOAT_EQ(badge->itemCountText->tintColor().a, 0.0f);
}

}  // namespace

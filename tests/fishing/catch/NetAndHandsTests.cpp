// The lure view's frame colour by the lure's depth band, the landing net's steps into and out of the
// water, and the hands spreading for a large fish.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "fishing/FishManager.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingScript.h"
#include "fishing/HandsOfFish.h"
#include "fishing/Lure.h"
#include "fishing/LureCamera.h"
#include "fishing/Podbierak.h"
#include "tests/support/TestWorld.h"

using namespace tl;

namespace {

struct NetAndHandsTest : ::testing::Test {
    tl::testing::TestWorld world{7u, 0.02f};
    GameObject* angler = nullptr;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;

    void SetUp() override {
        CreateGameManagerObject();
        world.Step();
        angler = GameObject::Create("Angler");
        fishing = angler->AddComponent<FishingScript>();
        fishing->SetEnabled(false);
        fish = angler->AddComponent<FishManager>();
        fish->SetEnabled(false);
    }
};

TEST_F(NetAndHandsTest, LureViewFrameIsGreenOnlyWhileTheLureSwimsInItsTakeBand) {
    GameObject* camObject = GameObject::Create("LureCamera");
    camObject->tag = "LureCamera";
    auto* cam = camObject->AddComponent<Camera>();
    auto* lureCam = camObject->AddComponent<LureCamera>();
    RectTransform* frameRect = ui::CreateRect("LureViewFrame", static_cast<Transform*>(nullptr));
    lureCam->imgFrame = frameRect->gameObject()->AddComponent<Image>();

    GameObject* model = GameObject::Create("Lure");
    GameObject* child = GameObject::Create("LureBody", model->transform());
    child->transform()->SetLocalPosition({0, 0.033f, 0});
    auto* lure = model->AddComponent<Lure>();
    lure->lureChild = child;
    lure->localPositionStart = child->transform()->localPosition();
    lure->lureTakeRegion = {-0.02f, 0.0f};
    lure->lureWeightGravityDown = 0.1f;  // per second: into the band after 0.33 s, out of it after 0.53 s

    // Tackle on the water, crank still: the lure sinks through the band and below it.
    fishing->isFishingMode = true;
    struct Sample {
        int steps;  // 0.02 s each, counted from the cast
        bool green;
    };
    int done = 0;
    for (Sample s : {Sample{10, false}, Sample{15, false}, Sample{20, true}, Sample{25, true}, Sample{30, false}, Sample{40, false}}) {
        world.Step(s.steps - done);
        done = s.steps;
        SCOPED_TRACE(s.steps);
        EXPECT_EQ(lure->isTakeRegion, s.green) << "height " << lure->y_pos_dst;
        EXPECT_EQ(lureCam->imgFrame->color, s.green ? Color::green() : Color::red());
    }
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, Lure::kBottom);

    // The frame is shown exactly while the small camera renders.
    EXPECT_TRUE(frameRect->gameObject()->activeSelf());
    cam->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(frameRect->gameObject()->activeSelf());

    // Tackle out of the water: back to the start, out of the band, red.
    fishing->isFishingMode = false;
    world.Step();
    EXPECT_FALSE(lure->isTakeRegion);
    EXPECT_EQ(lureCam->imgFrame->color, Color::red());
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 0.033f);
}

TEST_F(NetAndHandsTest, LandingNetGoesIntoTheWaterLiftsOutAndHidesThreeSecondsLater) {
    GameObject* netObject = GameObject::Create("Podbierak", angler->transform());
    auto* net = netObject->AddComponent<Podbierak>();
    net->lowerSeconds = 0.4f;
    netObject->SetActive(false);

    net->UsePodbierak();
    EXPECT_TRUE(netObject->activeSelf());
    world.Step();
    EXPECT_STREQ(net->CurrentStateName(), "Lowering");
    EXPECT_FALSE(net->isPodbierakInUse);
    // Taking it out before it is in the water does nothing.
    net->RemovePodbierak();
    EXPECT_TRUE(AnimatorOf(netObject)->firedTriggers.empty());
    ASSERT_TRUE(world.StepUntil([&] { return net->isPodbierakInUse; }, 40));
    EXPECT_STREQ(net->CurrentStateName(), "InWater");

    net->RemovePodbierak();
    const auto& fired = AnimatorOf(netObject)->firedTriggers;
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "RemoveFromWater"), 1);
    EXPECT_FALSE(net->isPodbierakInUse);
    world.Step();
    EXPECT_STREQ(net->CurrentStateName(), "RemoveFromWater");
    EXPECT_FALSE(net->isPodbierakInUse);
    net->RemovePodbierak();               // not in use any more: no second trigger
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "RemoveFromWater"), 1);

    world.Step(145);  // 2.92 s after the removal
    EXPECT_TRUE(netObject->activeSelf());
    world.Step(5);
    EXPECT_FALSE(netObject->activeSelf());

    // Shown again for the next fish: it goes down into the water again.
    net->UsePodbierak();
    ASSERT_TRUE(world.StepUntil([&] { return net->isPodbierakInUse; }, 40));
    EXPECT_STREQ(net->CurrentStateName(), "InWater");
}

TEST_F(NetAndHandsTest, HandsSpreadByTheFishModelsScaleAboveTheSmallestFish) {
    GameObject* view = GameObject::Create("HandsOfFish", angler->transform());
    GameObject* left = GameObject::Create("LeftHand", view->transform());
    GameObject* right = GameObject::Create("RightHand", view->transform());
    auto* hands = view->AddComponent<HandsOfFish>();
    // Wired after creation, as the scene builder does.
    left->transform()->SetLocalPosition({-0.1f, -0.03f, 0});
    right->transform()->SetLocalPosition({0.1f, -0.03f, 0});
    hands->LeftHand = left;
    hands->RightHand = right;
    view->SetActive(false);

    GameObject* fishModel = GameObject::Create("FishModel");
    fish->currentCastFish = fishModel;
    struct Case {
        float scale, spread;
    };
    for (Case c : {Case{0.2f, 0.0f}, Case{0.23f, 0.0f}, Case{0.5f, 0.27f}, Case{1.0f, 0.77f}}) {
        SCOPED_TRACE(c.scale);
        fishModel->transform()->SetLocalScale({c.scale, c.scale, c.scale});
        view->SetActive(true);
        world.Step();
        EXPECT_NEAR(hands->HandScale, c.spread, 1e-5f);
        EXPECT_NEAR(left->transform()->localPosition().x, -0.1f - c.spread, 1e-5f);
        EXPECT_NEAR(right->transform()->localPosition().x, 0.1f + c.spread, 1e-5f);
        EXPECT_FLOAT_EQ(left->transform()->localPosition().y, -0.03f);
        view->SetActive(false);
        world.Step();
    }
}

}  // namespace

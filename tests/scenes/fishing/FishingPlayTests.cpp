// Playing the free-fishing lake as a person does, with the mouse and the keys: aim and cast, wait for
// the float to dip, strike, reel in, land and keep the fish; snag the tackle on the bottom.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/LineTensonBar.h"
#include "fishing/Lure.h"
#include "fishing/SteeringWheel.h"
#include "scenes/fishing/FishingScenes.h"
#include "tests/support/TestWorld.h"

using tl::GameObject;
using tl::KeyCode;
using tl::Vec2;
using tl::Vec3;
using tl::testing::TestWorld;

namespace {

struct Lake {
    explicit Lake(TestWorld& w) : world(w) {
        tl::Audio::Install(world.engine(), tl::AudioOutput::Silent);
        RegisterFishingScenes();
        world.LoadScene("FreeFishingScene");
        world.Step(10);
        fishing = GameObject::FindObjectOfType<FishingScript>();
        fish = GameObject::FindObjectOfType<FishManager>();
        equipment = GameObject::FindObjectOfType<ActiveEqupment>();
    }

    // A point on the water `metres` ahead of the angler, `right` to the side.
    Vec3 Ahead(float metres, float right = 0) const {
        const tl::Transform* t = fishing->transform();
        Vec3 f = t->forward();
        f.y = 0;
        f = f.normalized();
        const Vec3 r{f.z, 0, -f.x};
        Vec3 p = t->position() + f * metres + r * right;
        p.y = 0;
        return p;
    }

    // Clicks the water where `p` is on screen, then presses Enter.
    void Cast(Vec3 p) {
        const Vec3 screen = tl::Camera::main()->WorldToScreenPoint(p);
        world.Click({screen.x, screen.y});
        world.TapKey(KeyCode::Return);
    }

    bool Until(const std::function<bool()>& pred, float seconds) {
        return world.StepUntil(pred, static_cast<int>(seconds / world.frameSeconds()));
    }

    TestWorld& world;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    ActiveEqupment* equipment = nullptr;
};

TEST(FishingPlay, CastStrikeReelLandAndKeepWithMouseAndKeys) {
    TestWorld world(2024);
    tl::LogCapture log;
    Lake lake(world);
    ASSERT_NE(lake.fishing, nullptr);
    const Vec3 target = lake.Ahead(13.0f, 3.0f);
    lake.Cast(target);
    EXPECT_NE(lake.fishing->Mode, FishingMode::Idle) << "the cast started";
    ASSERT_TRUE(lake.Until([&] { return lake.fishing->isFishingMode; }, 5.0f)) << "the tackle lands";
    EXPECT_LT(Vec3::HorizontalDistance(lake.fishing->floatPointRope->transform()->position(), target), 0.3f);

    // Wait for a real bite on the float, then flick the joystick up with Space.
    bool hooked = false;
    for (int bite = 0; bite < 40 && !hooked; ++bite) {
        if (!lake.Until([&] { return FishManager::isTake() && lake.fish->random_cast == 2; }, 60.0f)) break;
        world.TapKey(KeyCode::Space);
        hooked = FishManager::isCatch();
    }
    ASSERT_TRUE(hooked) << "a fish took the bait and the strike hooked it";
    EXPECT_EQ(lake.fish->fishState, FishState::OnWater);

    // Hold R to reel until the fish is out (on the hook or through the landing net).
    world.KeyDown(KeyCode::R);
    const bool landed = lake.Until([&] { return lake.fish->FishInfoUI && lake.fish->FishInfoUI->activeSelf(); }, 240.0f);
    world.KeyUp(KeyCode::R);
    ASSERT_TRUE(landed) << "reeled in and landed, fish of " << lake.fish->fish_weight << " kg";
    const int species = lake.fish->random_fish_id;
    const float weight = lake.fish->fish_weight;

    world.TapKey(KeyCode::K);
    const auto& net = GameManager::Instance()->PlayerData_.PlayerNets.Fishes;
    ASSERT_EQ(net.size(), 1u) << "kept in the keep net";
    EXPECT_EQ(net[0].ID, species);
    EXPECT_FLOAT_EQ(net[0].weight, weight);
    world.Step(40);
    EXPECT_FALSE(FishManager::isCatch());
    EXPECT_EQ(lake.fishing->Mode, FishingMode::Idle) << "ready for the next cast";
    for (const auto& line : log.Lines())
        if (line.level == tl::LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST(FishingPlay, ReelingOverASnagCatchesTheTackleAndFullDragResolvesIt) {
    TestWorld world(7);
    Lake lake(world);
    // Two snags lie between 12 and 18 m in front of the angler; cast past one and draw the tackle over it.
    lake.Cast(lake.Ahead(16.5f, -4.0f));
    ASSERT_TRUE(lake.Until([&] { return lake.fishing->isFishingMode; }, 5.0f));
    world.TapKey(KeyCode::Equals);
    world.TapKey(KeyCode::Equals);
    EXPECT_FLOAT_EQ(lake.fishing->breakSlider->value(), 1.0f) << "+ sets the drag";
    world.KeyDown(KeyCode::R);
    const bool snagged = lake.Until([&] { return FishingScript::isZaczep(); }, 30.0f);
    ASSERT_TRUE(snagged) << "the tackle caught on the bottom";
    EXPECT_TRUE(lake.fishing->lineBar->gameObject()->activeSelf()) << "the tension bar shows a snag";
    // Reeling against the snag fills the bar; held at full tension it resolves.
    const bool resolved = lake.Until([&] { return !FishingScript::isZaczep(); }, 20.0f);
    world.KeyUp(KeyCode::R);
    EXPECT_TRUE(resolved);
}

TEST(FishingPlay, ASpinningLureSinksIntoItsBandAndIsTaken) {
    TestWorld world(99);
    Lake lake(world);
    // B steps the bait; the first lure of the catalogue comes after the float baits.
    const auto& baits = GameManager::Instance()->game_baits;
    for (int i = 0; i < 20 && !baits[static_cast<size_t>(lake.equipment->currentBaitId)].isSpinningMethod; ++i)
        world.TapKey(KeyCode::B);
    ASSERT_EQ(lake.fishing->Method, FishingMethod::Spinning);
    ASSERT_TRUE(lake.equipment->currentBait);
    EXPECT_EQ(lake.equipment->currentBait->tag, "Lure");
    EXPECT_FALSE(lake.equipment->currentFloat->activeSelf()) << "no float on a lure";

    lake.Cast(lake.Ahead(14.0f, 2.0f));
    ASSERT_TRUE(lake.Until([&] { return lake.fishing->isFishingMode; }, 5.0f));
    auto* lureCamera = GameObject::FindWithTag("LureCamera")->GetComponent<tl::Camera>();
    EXPECT_TRUE(lureCamera->enabled()) << "the lure view opens when the lure lands";
    auto* lure = lake.equipment->currentBait->GetComponent<Lure>();
    ASSERT_NE(lure, nullptr);
    ASSERT_TRUE(lake.Until([&] { return lure->isTakeRegion; }, 10.0f)) << "a resting lure sinks into its band";

    // Work the lure: a turn of the reel whenever it sinks below its band, until a fish takes it.
    bool hooked = false;
    for (int frame = 0; frame < 90 * 30 && !hooked && lake.fishing->isFishingMode; ++frame) {
        const bool low = lure->y_pos_dst <= lure->lureTakeRegion.x + 0.002f;
        if (low) world.KeyDown(KeyCode::R);
        else world.KeyUp(KeyCode::R);
        world.Step();
        if (FishManager::isTake() && lake.fish->random_cast == 2) {
            world.KeyUp(KeyCode::R);
            world.TapKey(KeyCode::Space);
            hooked = FishManager::isCatch();
        }
    }
    world.KeyUp(KeyCode::R);
    ASSERT_TRUE(hooked) << "a fish took the lure";
    EXPECT_FALSE(lureCamera->enabled()) << "the strike closes the lure view";
}

}  // namespace

// A whole catch on the real free-fishing lake, played through the scene's own controls.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/OriginJoystick.h"
#include "fishing/SteeringWheel.h"
#include "scenes/fishing/FishingScenes.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// One test loads the lake scene by name, finds its FishingScript and reaches the fish manager,
// joystick and tackle through that script's fields. A raycast picks a pixel to aim at; pointer
// input, the cast call, joystick axes and crank turns then drive the catch from phase to phase.
// Every frame goes through one step lambda that also logs phases as they first appear, so the
// closing comparison checks their order. Each wait is a bounded number of frames, so a stalled
// phase ends as a failed check and not as a hang.
constexpr int kFps = 30;

// A screen point whose ray meets the water between 10 m and the rod's reach.
bool FindWaterTarget(const FishingScript& fishing, Vec2& screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 angler = fishing.transform()->position();
    // Rows run from 0.49 of the screen height downwards; in each row the centre column is tried
    // first, then 0.05 and 0.1 to either side, so the first match stays close to the middle.
    for (float y = 0.49f; y > 0.1f; y -= 0.01f) {
        for (float x : {0.5f, 0.45f, 0.55f, 0.4f, 0.6f}) {
            const Vec2 p{x * static_cast<float>(cam->pixelWidth()), y * static_cast<float>(cam->pixelHeight())};
            RaycastHit hit;
            if (!Physics::Raycast(cam->ScreenPointToRay(p), hit, fishing.throwMaxRange)) continue;
            if (!hit.gameObject() || !hit.gameObject()->CompareTag("Water")) continue;
            // Measured from the angler and not from the camera, whose ray is what throwMaxRange
            // limits above.
            if (Vec3::Distance(angler, hit.point) < 10.0f) continue;
            screen = p;
            return true;
        }
    }
    return false;
}

TEST(FreeFishingScene, CastBiteStrikeFightAndLandAFish) {
    TestWorld world(2024);
    Audio::Install(world.engine(), AudioOutput::Silent);
    RegisterFishingScenes();
    world.LoadScene("FreeFishingScene");
    world.Step(3);
    auto* fishing = GameObject::FindObjectOfType<FishingScript>();
    ASSERT_NE(fishing, nullptr);
    FishManager* fish = fishing->fishManager.get();
    ASSERT_NE(fish, nullptr);
    ASSERT_TRUE(fishing->joystic);
    ActiveEqupment* equipment = fishing->activeEqupment.get();
    ASSERT_TRUE(equipment && equipment->wheel);

    std::vector<std::string> events;
    auto note = [&](const std::string& e) {
        // Only the first sighting is kept, so several nibbles before the strike still leave a
        // single "bite".
        if (std::find(events.begin(), events.end(), e) == events.end()) events.push_back(e);
    };
    auto step = [&] {
        world.Step();
        if (fishing->Mode == FishingMode::Throwing || fishing->Mode == FishingMode::ThrowingLeft ||
            fishing->Mode == FishingMode::ThrowingRight)
            note("cast");
        if (fishing->isFishingMode && fish->fishState == FishState::OnIdle && !FishManager::isCatch()) note("landing");
        if (FishManager::isTake()) note("bite");
        if (FishManager::isCatch() && fish->fishState == FishState::OnWater) note("fight");
        if (fish->fishState == FishState::OnHookView || fish->fishState == FishState::OnPodbierak) note("landed");
        if (fish->FishInfoUI && fish->FishInfoUI->activeSelf()) note("catch panel");
    };

    Vec2 target;
    ASSERT_TRUE(FindWaterTarget(*fishing, target)) << "no water within reach in front of the angler";
    // The press and the release each get their own frame, so the game sees both before the button
    // is checked.
    world.PointerDown(target);
    step();
    world.PointerUp(target);
    step();
    ASSERT_TRUE(fishing->throwButton && fishing->throwButton->activeSelf()) << "the cast button shows on the water";
    fishing->ThrowRod();  // the cast button's click
    for (int f = 0; f < 10 * kFps && !fishing->isFishingMode; ++f) step();
    ASSERT_TRUE(fishing->isFishingMode) << "the tackle landed";

    // Strike at the first real bite; nibbles pass.
    bool hooked = false;
    for (int f = 0; f < 120 * kFps && !hooked; ++f) {
        step();
        // A random_cast of 1 is a nibble; striking waits for 2. The stick is up for one frame and
        // then centred, and a strike that hooks nothing lets the loop go on waiting.
        if (FishManager::isTake() && fish->random_cast == 2) {
            fishing->joystic->virtualAxes = {0, 1};
            step();
            fishing->joystic->virtualAxes = {0, 0};
            hooked = FishManager::isCatch();
        }
    }
    ASSERT_TRUE(hooked) << "no fish took the bait in two minutes";
    ASSERT_TRUE(fish->currentCastFish);

    // 25 degrees a frame is 750 a second, a little over two turns. The loop ends on any state
    // other than OnWater, so the catch flag and the event list below are what confirm a landing.
    for (int f = 0; f < 180 * kFps && fish->fishState == FishState::OnWater; ++f) {
        equipment->wheel->TurnBy(25.0f);
        step();
    }
    ASSERT_NE(fish->fishState, FishState::OnWater) << "the fish was never drawn in";
    for (int f = 0; f < 10 * kFps && !(fish->FishInfoUI && fish->FishInfoUI->activeSelf()); ++f) step();
    EXPECT_TRUE(FishManager::isCatch());
    const std::vector<std::string> expected = {"cast", "landing", "bite", "fight", "landed", "catch panel"};
    EXPECT_EQ(events, expected);
}

}  // namespace

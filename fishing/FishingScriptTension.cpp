// FishingScript's line tension inputs, rod bending, snag resolution and line cuts.

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingHooks.h"
#include "fishing/FishingScript.h"
#include "fishing/LineTensonBar.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Podbierak.h"
#include "fishing/RodBend.h"

using namespace tl;

namespace {
// Looks the rod up again on each call, so a changed rod is picked up at once. Returns null without
// equipment, a rod or a RodBend on it, so callers must check.
RodBend* CurrentRodBend(const ActiveEqupment* equipment) {
    GameObject* rod = equipment ? equipment->currentRod.get() : nullptr;
    return rod ? rod->GetComponentInChildren<RodBend>(true) : nullptr;
}

// The rod bends down only with the attach point at least 2.2 m above the tackle.
float BendHeightFactor(float dy) { return std::max((dy - 2.0f) * 5.0f, 0.0f); }
}  // namespace

// Turns joystick flicks, line stretch and fish strength into the rod_bend fields, then lets
// RodBending put them on the rod. Steps are scaled by deltaTime, so a second call in one frame
// would double the rates.
void FishingScript::AiRodBending() {
    const float dt = Time::deltaTime();

    // A flick of the joystick twitches the rod.
    if (OriginJoystick* joystick = joystic.get()) {
        const Vec2 speed = joystick->velocity;
        // One axis above 0.2 lets both add to the twitch: speed (0.5, 0) with dt 0.02 adds 5
        // degrees.
        if (speed.x > 0.2f || speed.y > 0.2f) {
            rod_bend_by_throw += speed.x * 500.0f * dt;
            rod_bend_by_throw += speed.y * 550.0f * dt;
            rod_bend_by_throw = Mathf::Clamp(rod_bend_by_throw, -20.0f, 20.0f);
            if (speed.x > speed.y) {
                rod_bend_by_throw_dir += speed.x * 500.0f * dt;
                rod_bend_by_throw_dir = Mathf::Clamp(rod_bend_by_throw_dir, -20.0f, 20.0f);
            }
        }
    }

    GameObject* fp = floatPointRope.get();
    GameObject* attach = lineRodAttach.get();
    if (fp && attach) {
        const float ld = GetLineDiffrent();
        const Vec3 fpPos = fp->transform()->position();
        const Vec3 attachPos = attach->transform()->position();
        const float dy = attachPos.y - fpPos.y;
        // Swings the rod sideways at up to 45 degrees per second, but only while it is already
        // bent down; otherwise it straightens. It runs before bendTowards, so it sees the previous
        // frame's downward bend.
        auto sideBend = [&] {
            const float localY = attach->transform()->InverseTransformPoint(fpPos).y;
            const float target = rod_bend_by_fish < 0.0f ? -5.0f * localY : 0.0f;
            rod_bend_by_fish_dir = Mathf::MoveTowards(rod_bend_by_fish_dir, target, 45.0f * dt);
        };
        // Downward bend is stored as a negative angle. It builds at 25 degrees per second and
        // relaxes at 80 once the attach point is too low.
        auto bendTowards = [&](float target) {
            if (BendHeightFactor(dy) >= 1.0f) rod_bend_by_fish = Mathf::MoveTowards(rod_bend_by_fish, -target, 25.0f * dt);
            else rod_bend_by_fish = Mathf::MoveTowards(rod_bend_by_fish, 0.0f, 80.0f * dt);
        };
        const float lineTenson = activeEqupment ? activeEqupment->currentLineTenson : 0.0f;
        const float rodTenson = activeEqupment ? activeEqupment->currentRodTenson : 0.0f;
        LineTensonBar* bar = lineBar.get();

        FishManager* fish = fishManager.get();
        if (FishManager::isCatch() && fish && fish->fishState == FishState::OnWater) {
            // Zero strength would divide by zero, so line_strenght then keeps its last value.
            // Strength 4 with tensions 0.3 and 0.2 gives 0.25 + 0.5 = 0.75.
            if (fish->fish_stenght != 0.0f) {
                line_strenght = 1.0f / fish->fish_stenght + (lineTenson + rodTenson);
                if (line_strenght > 1.0f) line_strenght = 1.0f;
            }
            if (bar) {
                bar->max_value = (lineTenson + rodTenson) * 100.0f;
                // The bend counts as extra stretch: 60 degrees adds 0.6 to ld.
                bar->value = ld + (-rod_bend_by_fish) * 0.01f;
            }
            sideBend();
            const float a = BendHeightFactor(dy);
            // With dy 2.4 the factor is 2, so ld 0.5 and strength 4 give 20 degrees. A slack line
            // (negative ld) clamps to 0.
            bendTowards(Mathf::Clamp(a * ld * 5.0f * fish->fish_stenght, 0.0f, 90.0f));
        }
        // Runs after the fish branch, so with both active the snag's bar values win.
        if (isZaczep()) {
            if (bar) {
                bar->max_value = 1.0f;
                bar->value = ld + (-rod_bend_by_fish) * 0.03f;
            }
            sideBend();
            const float a = BendHeightFactor(dy);
            // Stretch plays no part here: dy 2.2 gives 50 degrees, and the 90 degree cap is
            // reached near dy 2.36.
            bendTowards(Mathf::Clamp(a * 50.0f, 0.0f, 90.0f));
        }
    }
    RodBending();
}

// Applies the stored bends to the RodBend. A fish or snag takes priority over the twitch, whose
// values wait without decaying until both are gone.
void FishingScript::RodBending() {
    RodBend* bend = CurrentRodBend(activeEqupment.get());
    if (!bend) return;
    const float dt = Time::deltaTime();
    const float t = Time::time();
    const bool snagged = isZaczep();
    const bool hooked = FishManager::isCatch();

    if (!snagged && !hooked) {
        // Cast and twitch bends, decaying at 15 degrees per second.
        if (rod_bend_by_throw > 0.0f) {
            // PingPong swings the tip between 0 and the remaining bend, so the shake shrinks as
            // the bend decays. The last degree is dropped by a reset.
            if (rod_bend_by_throw > 1.0f) bend->angle_y = -Mathf::PingPong(t * rod_bend_by_throw * 5.0f, rod_bend_by_throw);
            else bend->ResetBend();
            rod_bend_by_throw = Mathf::MoveTowards(rod_bend_by_throw, 0.0f, 15.0f * dt);
        }
        if (rod_bend_by_throw_dir != 0.0f) {
            bend->angle_x = Mathf::PingPong(t * rod_bend_by_throw_dir * 5.0f, rod_bend_by_throw_dir);
            rod_bend_by_throw_dir = Mathf::MoveTowards(rod_bend_by_throw_dir, 0.0f, 15.0f * dt);
        }
        return;
    }
    if (rod_bend_by_fish == 0.0f && rod_bend_by_fish_dir == 0.0f) return;
    // A snag bends the rod whatever the fish state; without one, only a fish on the water does.
    if (!snagged) {
        const FishState state = fishManager ? fishManager->fishState : FishState::OnIdle;
        if (state == FishState::OnHookView) {
            bend->ResetBend();
            return;
        }
        if (state != FishState::OnWater) return;
    }
    bend->angle_y = rod_bend_by_fish;
    bend->angle_x = rod_bend_by_fish_dir;
}

// Clears the stored fish bends as well as the rod's pose, or RodBending would write the old angles
// back during a catch or snag.
void FishingScript::ResetBendRod() {
    rod_bend_by_fish_dir = 0.0f;
    rod_bend_by_fish = 0.0f;
    if (RodBend* bend = CurrentRodBend(activeEqupment.get())) bend->ResetBend();
}

// Takes 2 of "Line" on every call. The hook and float flags count only for float tackle, so
// spinning loses at most bait and line.
void FishingScript::LoseTackle(bool bait, bool hook, bool floatToo) {
    ActiveEqupment* equipment = activeEqupment.get();
    if (!equipment) return;
    if (bait) equipment->SubCurrentPlayerItem("Bait", 1);
    equipment->SubCurrentPlayerItem("Line", 2);
    if (Method == FishingMethod::Float) {
        if (hook) equipment->SubCurrentPlayerItem("Hook", 1);
        if (floatToo) equipment->SubCurrentPlayerItem("Float", 1);
    }
}

bool FishingScript::ZaczepControler() {
    if (!isZaczep() || NetInUse()) return false;
    // The upper bound is excluded: 0 frees the tackle, 1 costs bait, line and hook, 2 costs the
    // float too.
    const int k = Random::Range(0, 3);
    isZaczep() = false;
    if (lineBar) {
        lineBar->value = 0.0f;
        lineBar->gameObject()->SetActive(false);
    }
    if (k == 0) {
        PulledRod();  // the tackle comes free
        return false;
    }
    LoseTackle(true, true, k == 2);
    PulledRod();
    return true;
}

// Takes the losses, then resets the fish before PulledRod ends the fishing.
void FishingScript::CutFishOut() {
    // The tutorial never takes the player's bait.
    const bool floatLost = Method == FishingMethod::Float && Random::Range(0, 2) == 0;  // half the time
    LoseTackle(!FishingHooks::Current().TutorialPresent(), true, floatLost);
    if (fishManager) fishManager->ResetFish();
    PulledRod();
}

// Nothing is left to chance here: bait, hook and float are all charged, subject to LoseTackle's
// method check. It works with or without a snag or a fish.
void FishingScript::CutLineManual() {
    isZaczep() = false;
    if (lineBar) {
        lineBar->value = 0.0f;
        lineBar->gameObject()->SetActive(false);
    }
    LoseTackle(true, true, true);
    if (FishManager::isCatch() && fishManager) fishManager->ResetFish();
    PulledRod();
}

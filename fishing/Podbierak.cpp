/*
 * Swings the landing net with one progress value, motion_, and derives the state name from it and
 * the trigger record. Update moves the value towards the water or back up; RemovePodbierak starts
 * the lift only once the net is down, and a delayed call hides the object. OnEnable restarts from
 * the raised pose.
 */
#include "fishing/Podbierak.h"

#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fishing/FishingAnim.h"

void Podbierak::OnEnable() {
    motion_ = 0.0f;
    shownFrame_ = tl::Time::frameCount();
    isPodbierakInUse = false;
}

bool Podbierak::Lifting() const {
    const AnimationParameters* params = gameObject()->GetComponent<AnimationParameters>();
    if (!params) return false;
    const auto it = params->triggerFrames.find("RemoveFromWater");
    // Comparing with shownFrame_ ignores a trigger left over from an earlier showing.
    return it != params->triggerFrames.end() && it->second >= shownFrame_;
}

const char* Podbierak::CurrentStateName() const {
    if (Lifting()) return "RemoveFromWater";
    return motion_ >= 1.0f ? "InWater" : "Lowering";
}

bool Podbierak::InWaterState() const { return std::string_view(CurrentStateName()) == "InWater"; }

void Podbierak::Update() {
    if (poleLength > 0 && netHandle) {
        if (const tl::GameObject* water = tl::GameObject::FindWithTag("Water")) {
            const float drop = netHandle->transform()->position().y - water->transform()->position().y - 0.05f;
            // A handle 1.05 above the water with a pole of 2 gives drop 1 and asin(0.5), 30
            // degrees; the clamp keeps asin defined when the pole is too short.
            downEuler.x = std::asin(tl::Mathf::Clamp(drop / poleLength, -1.0f, 1.0f)) * tl::kRad2Deg;
        }
    }
    const float step = tl::Time::deltaTime() / (lowerSeconds > 0 ? lowerSeconds : 0.01f);
    motion_ = tl::Mathf::MoveTowards(motion_, Lifting() ? 0.0f : 1.0f, step);
    if (netHandle) {
        const float t = tl::Mathf::SmoothStep(0.0f, 1.0f, motion_);
        netHandle->transform()->SetLocalRotation(tl::Quat::Slerp(tl::Quat::Euler(upEuler), tl::Quat::Euler(downEuler), t));
    }
    isPodbierakInUse = InWaterState();
}

void Podbierak::UsePodbierak() { gameObject()->SetActive(true); }

void Podbierak::RemovePodbierak() {
    if (!isPodbierakInUse || !gameObject()->activeSelf()) return;
    AnimSetTrigger(gameObject(), "RemoveFromWater");
    // Cleared at once, so a second call before the next Update does not fire the trigger and timer
    // again.
    isPodbierakInUse = false;
    Invoke(&Podbierak::HidePodbierak, 3.0f);
}

void Podbierak::HidePodbierak() { gameObject()->SetActive(false); }

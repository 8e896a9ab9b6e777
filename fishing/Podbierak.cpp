#include "fishing/Podbierak.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fishing/FishingAnim.h"

void Podbierak::OnEnable() {
    motion_ = 0.0f;
    lifting_ = false;
    isPodbierakInUse = false;
}

bool Podbierak::InWaterState() const { return !lifting_ && motion_ >= 1.0f; }

void Podbierak::Update() {
    if (poleLength > 0 && netHandle) {
        if (const tl::GameObject* water = tl::GameObject::FindWithTag("Water")) {
            const float drop = netHandle->transform()->position().y - water->transform()->position().y - 0.05f;
            downEuler.x = std::asin(tl::Mathf::Clamp(drop / poleLength, -1.0f, 1.0f)) * tl::kRad2Deg;
        }
    }
    const float step = tl::Time::deltaTime() / (lowerSeconds > 0 ? lowerSeconds : 0.01f);
    motion_ = tl::Mathf::MoveTowards(motion_, lifting_ ? 0.0f : 1.0f, step);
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
    lifting_ = true;
    isPodbierakInUse = false;
    Invoke(&Podbierak::HidePodbierak, 3.0f);
}

void Podbierak::HidePodbierak() { gameObject()->SetActive(false); }

/*
 * Runs a self-renewing 10 s timer: Update schedules AddFishJumpEffect when isFx is clear, and the
 * callback clears it so the next Update schedules again.
 */
#include "fishing/FishZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "fishing/FishingScript.h"

using namespace tl;

void FishZone::Awake() {
    Radius = transform()->localScale().x;
    if (!fishingScript) fishingScript = GameObject::FindObjectOfType<FishingScript>();
}

void FishZone::Update() {
    if (isFx) return;
    isFx = true;
    Invoke(&FishZone::AddFishJumpEffect, 10.0f);
}

void FishZone::AddFishJumpEffect() {
    // Cleared before the early returns; otherwise a missing camera, or one over 20 m away, would
    // stop the hints for good.
    isFx = false;
    Camera* cam = Camera::main();
    if (!cam || !fishingScript) return;
    const Vec3 p = transform()->position();
    if (Vec3::Distance(p, cam->transform()->position()) > 20.0f) return;
    const float dx = Random::Range(0.0f, Radius);
    const float dz = Random::Range(0.0f, Radius);
    fishingScript->AddWaterCircleFxOnce({p.x + dx, p.y, p.z + dz}, 1.5f);
}

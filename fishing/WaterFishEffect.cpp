/*
 * Moves its object each frame to the fish's x and z at the water's height, while the fish manager
 * reports the fish on the water.
 */
#include "fishing/WaterFishEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "fishing/FishManager.h"

using namespace tl;

void WaterFishEffect::Awake() { FindParts(); }

// Fills only empty references; Update repeats it to pick up objects that appear later.
void WaterFishEffect::FindParts() {
    if (!water) water = GameObject::FindWithTag("Water");
    if (!fish) fish = GameObject::Find("FishContainer");
    if (!fishManager) fishManager = GameObject::FindObjectOfType<FishManager>();
}

void WaterFishEffect::Update() {
    FindParts();
    const bool onWater = fishManager && fishManager->fishState == FishState::OnWater;
    if (look && look->activeSelf() != onWater) look->SetActive(onWater);
    if (!onWater || !water || !fish) return;
    const Vec3 f = fish->transform()->position();
    transform()->SetPosition({f.x, water->transform()->position().y, f.z});
}

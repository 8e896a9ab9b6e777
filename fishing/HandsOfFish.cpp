/*
 * Moves two hands apart along local x to suit the current fish's scale. Start records their rest
 * positions, OnEnable picks up the fish, and Update places the hands from both.
 */
#include "fishing/HandsOfFish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "fishing/FishManager.h"

void HandsOfFish::Start() {
    if (LeftHand) LeftHandStartXpos = LeftHand->transform()->localPosition().x;
    if (RightHand) RightHandStartXpos = RightHand->transform()->localPosition().x;
}

void HandsOfFish::OnEnable() {
    HandScale = 0.0f;
    const FishManager* fm = tl::GameObject::FindObjectOfType<FishManager>(true);
    CastFish = fm ? fm->currentCastFish : nullptr;
}

void HandsOfFish::Update() {
    // Retries each frame until the manager has a fish.
    if (!CastFish) {
        const FishManager* fm = tl::GameObject::FindObjectOfType<FishManager>(true);
        if (fm) CastFish = fm->currentCastFish;
    }
    if (!CastFish) return;
    const float s = CastFish->transform()->localScale().x;
    // Scale 0.5 moves each hand out by 0.27; offsets start from the rest position, so they never
    // add up.
    if (s > 0.23f) HandScale = s - 0.23f;
    auto place = [](const tl::Ref<tl::GameObject>& hand, float x) {
        if (!hand) return;
        tl::Vec3 p = hand->transform()->localPosition();
        hand->transform()->SetLocalPosition({x, p.y, p.z});
    };
    place(LeftHand, LeftHandStartXpos - HandScale);
    place(RightHand, RightHandStartXpos + HandScale);
}

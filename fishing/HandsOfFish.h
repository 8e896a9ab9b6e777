#pragma once
// The view of a landed fish held in the angler's hands: the hands spread for a large fish.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

class HandsOfFish : public tl::Component {
public:
    tl::Ref<tl::GameObject> LeftHand;
    tl::Ref<tl::GameObject> RightHand;
    tl::Ref<tl::GameObject> FishCube;    // holder the fish model is put into
    float HandScale = 0.0f;
    float LeftHandStartXpos = 0.0f;
    float RightHandStartXpos = 0.0f;
    tl::Ref<tl::GameObject> CastFish;    // the fish model

    void Start() override;  // remembers the hands' local x, once the view is wired and first shown
    void OnEnable() override;
    void Update() override;
};

#pragma once
// The landing net: shown, it lowers itself into the water ("InWater"); removed, it lifts out and
// hides 3 s later, which moves a netted fish into the angler's hands.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Animator;
}  // namespace tl

class Podbierak : public tl::Component {
public:
    bool isPodbierakInUse = false;          // the net is down in the water
    tl::Ref<tl::GameObject> fishPoint;      // where the fish goes in the net
    tl::Ref<tl::Animator> animator;         // state "InWater", trigger "RemoveFromWater"; optional
    tl::Ref<tl::GameObject> netHandle;      // moved by the built-in motion when there is no animator
    float lowerSeconds = 0.8f;              // built-in motion: time to reach the water

    void OnEnable() override;
    void Update() override;

    void UsePodbierak();
    void RemovePodbierak();
    void HidePodbierak();

    bool InWaterState() const;  // the net's animation is in its "InWater" state

private:
    float motion_ = 0.0f;   // built-in motion: 0 up, 1 in the water
    bool lifting_ = false;
};

#pragma once
// The landing net: shown, it lowers itself into the water ("InWater"); removed, it lifts out and
// hides 3 s later, which moves a netted fish into the angler's hands.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

class Podbierak : public tl::Component {
public:
    bool isPodbierakInUse = false;          // the net is down in the water
    tl::Ref<tl::GameObject> fishPoint;      // where the fish goes in the net
    tl::Ref<tl::GameObject> netHandle;      // the pole and hoop, swung down into the water and back
    float lowerSeconds = 0.8f;              // time to reach the water
    tl::Vec3 upEuler{-60, 0, 0};            // netHandle's local rotation out of the water
    tl::Vec3 downEuler{25, 0, 0};           // and in it
    float poleLength = 0.0f;                // > 0: the pole (along netHandle's +Z) is tilted so its end meets the water

    void OnEnable() override;
    void Update() override;

    void UsePodbierak();
    void RemovePodbierak();
    void HidePodbierak();

    // The net's animation state: "Lowering" after it is shown, "InWater" once down, "RemoveFromWater"
    // from the trigger of that name until it is hidden.
    const char* CurrentStateName() const;
    bool InWaterState() const;  // the state is "InWater"

private:
    float motion_ = 0.0f;  // 0 up, 1 in the water
    int shownFrame_ = -1;  // a "RemoveFromWater" fired since this frame lifts the net
    bool Lifting() const;
};

#pragma once
// A circular area of the water with extra species. Radius is the zone's scale along x, taken at
// creation; every 10 s the zone may hint at its fish with a water ring.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FishingScript;

class FishZone : public tl::Component {
public:
    float Radius = 0.0f;  // metres
    tl::Ref<FishingScript> fishingScript;
    bool isFx = false;    // a jump hint is scheduled

    void Awake() override;
    void Update() override;
    void AddFishJumpEffect();
};

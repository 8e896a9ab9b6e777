#pragma once
// Snag detection on the float point: entering the bottom ("Terain") at least 10 m out while fishing
// snags the tackle; entering anything else that far out frees it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FishingScript;

class FloatPointCollision : public tl::Component {
public:
    tl::Ref<FishingScript> fishingScript;  // found at creation when not set

    void Awake() override;
    void OnTriggerEnter(tl::Collider* other) override;
};

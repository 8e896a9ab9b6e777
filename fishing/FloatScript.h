#pragma once
// On every float model: the float grows with its distance from the main camera (scale 1 to 5) so a
// far float stays visible.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FishingScript;

class FloatScript : public tl::Component {
public:
    tl::Ref<FishingScript> fishing;  // found at creation

    void Awake() override;
    void Update() override;

    static float ScaleForDistance(float metres) { return metres < 1.0f ? 1.0f : (metres > 5.0f ? 5.0f : metres); }
};

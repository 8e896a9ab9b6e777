#pragma once
// The expanding water ring: made at full size and gone after its lifetime, so "is a ring on the
// water" can be asked of the scene.

#include "engine/core/Component.h"

class WaterFxWave : public tl::Component {
public:
    float max_size = 2.0f;        // uniform scale at creation
    float lifeSeconds = 2.0f;     // the ring removes itself after this much game time

    void Start() override;
};

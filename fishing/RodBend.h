#pragma once
// Bends a rod model: the bend angles are spread evenly over its inner bones each physics step.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Transform;
}

class RodBend : public tl::Component {
public:
    float angle_x = 0.0f;      // sideways bend, degrees, clamped to [-70, 70]
    float angle_y = 0.0f;      // downward bend, degrees, clamped to [-70, 70]
    float bend_factor = 0.0f;  // share of the bend applied to each bone
    std::vector<tl::Ref<tl::Transform>> Bones;  // butt to tip
    float Bowing_z = 0.0f;
    float Bowing_y = 0.0f;

    void FixedUpdate() override;
    void ResetBend();
};

/*
 * Applies the clamped bend angles to the inner bones on each physics step; ResetBend clears only
 * the angles, so the bones follow at the next step.
 */
#include "fishing/RodBend.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

using namespace tl;

void RodBend::FixedUpdate() {
    angle_x = Mathf::Clamp(angle_x, -70.0f, 70.0f);
    angle_y = Mathf::Clamp(angle_y, -70.0f, 70.0f);
    Bowing_z = angle_y * bend_factor;
    Bowing_y = angle_x * bend_factor;
    // Butt and tip stay as modelled; the inner bones share the bend.
    for (size_t i = 1; i + 1 < Bones.size(); ++i) {
        Transform* bone = Bones[i].get();
        if (!bone) continue;
        // With bend_factor 0.2, an angle_y of 30 gives each bone -6 about z.
        bone->SetLocalEulerAngles({bone->localEulerAngles().x, Bowing_y, -Bowing_z});
    }
}

void RodBend::ResetBend() {
    angle_x = 0.0f;
    angle_y = 0.0f;
}

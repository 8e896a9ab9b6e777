/*
 * Works out the lure's local height from the cast state, the crank's speed and the rod's height,
 * and whether that height lies in the take band. Update runs LureSetup first, so the camera
 * frame's green or red matches the current isTakeRegion. Outside fishing mode the lure returns to
 * its starting position.
 */
#include "fishing/Lure.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "fishing/FishingScript.h"
#include "fishing/LureCamera.h"
#include "fishing/SteeringWheel.h"

void Lure::Awake() {
    fishing = tl::GameObject::FindObjectOfType<FishingScript>(true);
    lure_camera = tl::GameObject::FindObjectOfType<LureCamera>(true);
    if (lureChild) localPositionStart = lureChild->transform()->localPosition();
}

void Lure::Update() {
    LureSetup();
    if (lure_camera && lure_camera->imgFrame)
        lure_camera->imgFrame->color = isTakeRegion ? tl::Color::green() : tl::Color::red();
}

void Lure::LureSetup() {
    if (!lureChild) return;
    tl::Transform* child = lureChild->transform();
    const float dt = tl::Time::deltaTime();
    if (fishing && fishing->isFishingMode) {
        if (fishing->isCast) {
            y_pos_dst = tl::Mathf::MoveTowards(y_pos_dst, kTop, lureWeightGravityUp * dt);
            isTakeRegion = false;
        } else {
            // Stays 0 when either end is missing, which counts as a low rod below.
            float dy = 0;
            if (fishing->lineRodAttach && fishing->floatPointRope)
                dy = fishing->lineRodAttach->transform()->position().y - fishing->floatPointRope->transform()->position().y;
            const SteeringWheel* crank = tl::GameObject::FindObjectOfType<SteeringWheel>(true);
            const float v = crank ? crank->velocity : 0.0f;
            if (v > 0) {
                // The rod must be more than 1 above the float point for reeling to lift the lure:
                // dy = 3 gives a factor of 2, while dy = 0.5 gives -0.5 and the lure sinks.
                y_pos_dst = tl::Mathf::Clamp(y_pos_dst + v * (dy - 1.0f) * dt * lureWeightGravityUp * 0.2f, kBottom, kTop);
            } else {
                y_pos_dst = tl::Mathf::MoveTowards(y_pos_dst, kBottom, lureWeightGravityDown * dt);
            }
            // Both bounds are exclusive: in the default band -0.01 counts, but -0.02 and 0 do not.
            isTakeRegion = lureTakeRegion.x < y_pos_dst && y_pos_dst < lureTakeRegion.y;
        }
        tl::Vec3 p = child->localPosition();
        child->SetLocalPosition({p.x, y_pos_dst, p.z});
        return;
    }
    if (child->localPosition() != localPositionStart) child->SetLocalPosition(localPositionStart);
    // The next time in fishing mode starts from the top again.
    y_pos_dst = kTop;
    isTakeRegion = false;
}

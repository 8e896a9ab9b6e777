/*
 * Keeps the camera beside the current lure during fishing mode and switches the lure's Anim
 * integer by how far the camera moved. The camera is placed before GetVelocity is called, so the
 * distance measured follows the lure. Awake must have stored PrevPosition for the first
 * measurement to make sense.
 */
#include "fishing/LureCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingScript.h"
#include "fishing/Lure.h"

namespace {
// A lure without a Lure component or a lureAnimator is taken to carry the animation itself.
tl::GameObject* AnimObject(tl::Transform* lure) {
    if (!lure) return nullptr;
    const Lure* l = lure->gameObject()->GetComponent<Lure>();
    return l && l->lureAnimator ? l->lureAnimator.get() : lure->gameObject();
}
}  // namespace

void LureCamera::Awake() {
    if (!floatCam) floatCam = GetComponent<tl::Camera>();
    if (!PlayerCam) PlayerCam = tl::Camera::main();
    if (!fishingScript) fishingScript = tl::GameObject::FindObjectOfType<FishingScript>(true);
    PrevPosition = transform()->position();
    if (!floatCam || !PlayerCam) return;
    tl::Rect r = floatCam->rect;
    // Dividing by the aspect makes the view square in pixels: on 1600 x 1000 a height of 0.32
    // gives a width of 0.2, both 320 pixels.
    floatCamWidth = r.height / PlayerCam->aspect();
    floatCam->rect = {r.x, r.y, floatCamWidth, r.height};
}

// Each call moves the reference point, so a second call in the same step would return 0.
float LureCamera::GetVelocity() {
    const tl::Vec3 p = transform()->position();
    const float v = tl::Vec3::Distance(p, PrevPosition) * 1000.0f;
    PrevPosition = p;
    return v;
}

void LureCamera::ResetTransformLure() {
    if (CurrentLure) CurrentLure->SetLocalRotation(CurrentLureStartRotation);
}

void LureCamera::FixedUpdate() {
    const bool on = floatCam && floatCam->enabled();
    if (imgFrame && imgFrame->gameObject()->activeSelf() != on) imgFrame->gameObject()->SetActive(on);
    if (!fishingScript) fishingScript = tl::GameObject::FindObjectOfType<FishingScript>(true);
    if (fishingScript && fishingScript->isFishingMode) {
        if (CurrentLure) {
            const tl::Vec3 at = CurrentLure->position();
            transform()->SetPosition(at + tl::Vec3{-0.05f, 0, 0});
            transform()->LookAt(at + tl::Vec3{0, 0, 0.02f});
            if (PlayerCam) CurrentLure->LookAt(PlayerCam->transform()->forward());
            // With the factor of 1000, the threshold of 0.06 is a move of 0.00006 units since the
            // last call.
            AnimSetInteger(AnimObject(CurrentLure.get()), "Anim", GetVelocity() > 0.06f ? 1 : 0);
        } else if (tl::GameObject* found = tl::GameObject::FindWithTag("Lure")) {
            CurrentLure = found->transform();
            // Saved before LookAt first turns the lure, so that ResetTransformLure can restore it.
            // Following starts on the next step.
            CurrentLureStartRotation = found->transform()->localRotation();
        }
        return;
    }
    if (CurrentLure && AnimGetInteger(AnimObject(CurrentLure.get()), "Anim") != 0)
        AnimSetInteger(AnimObject(CurrentLure.get()), "Anim", 0);
}

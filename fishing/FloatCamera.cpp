/*
 * Keeps a second camera trained on the target and shows its frame only while that camera is
 * enabled. Awake fixes the viewport's shape once, and LateUpdate places the camera after the
 * frame's Update calls.
 */
#include "fishing/FloatCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

void FloatCamera::Awake() {
    if (!floatCam) floatCam = GetComponent<tl::Camera>();
    if (!PlayerCam) PlayerCam = tl::Camera::main();
    if (!floatCam || !PlayerCam) return;
    tl::Rect r = floatCam->rect;
    // Viewport sizes are fractions of the screen, so height 0.3 at aspect 1.5 needs width 0.2.
    floatCamWidth = r.height / PlayerCam->aspect();
    floatCam->rect = {r.x, r.y, floatCamWidth, r.height};
}

void FloatCamera::Update() {
    const bool on = floatCam && floatCam->enabled();
    if (imgFrame && imgFrame->gameObject()->activeSelf() != on) imgFrame->gameObject()->SetActive(on);
}

void FloatCamera::LateUpdate() {
    if (!floatCam || !floatCam->enabled() || !target) return;
    // A close look at the float from the angler's side, just above the water.
    const tl::Vec3 at = target->transform()->position();
    tl::Vec3 back = PlayerCam ? PlayerCam->transform()->position() - at : tl::Vec3::back();
    back.y = 0;
    // With the angler straight above the target no horizontal direction is left, so a fixed one is
    // used.
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : tl::Vec3::back();
    transform()->SetPosition(at + back * 1.4f + tl::Vec3{0, 0.12f, 0});
    transform()->LookAt(at + tl::Vec3{0, 0.02f, 0});
}

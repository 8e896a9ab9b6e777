/*
 * Points the object's forward axis away from the main camera, kept level.
 */
#include "fishing/RotateToCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace tl;

void RotateToCamera::Update() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 away = transform()->position() - cam->transform()->position();
    away.y = 0.0f;
    // With the camera straight above or below there is no heading, so the old rotation stays.
    if (away.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(Quat::LookRotation(away));
}

/*
 * Rescales its object evenly each frame by distance to the main camera: 0.5 m gives 1, 3 m gives
 * 3, 12 m gives 5.
 */
#include "fishing/FloatScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "fishing/FishingScript.h"

void FloatScript::Awake() { fishing = tl::GameObject::FindObjectOfType<FishingScript>(true); }

void FloatScript::Update() {
    const tl::Camera* cam = tl::Camera::main();
    if (!cam) return;
    const float s = ScaleForDistance(tl::Vec3::Distance(transform()->position(), cam->transform()->position()));
    transform()->SetLocalScale({s, s, s});
}

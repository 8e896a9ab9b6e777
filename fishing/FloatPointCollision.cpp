/*
 * Sets or clears the shared snag flag as the float point enters triggers, using its horizontal
 * distance from the rod's attach point. A snag also turns off the lure and float cameras, which
 * are not turned back on here.
 */
#include "fishing/FloatPointCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "fishing/FishingScript.h"

using namespace tl;

namespace {
void DisableCameras(const std::string& tag) {
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
        if (Camera* cam = g->GetComponent<Camera>()) cam->SetEnabled(false);
}
}  // namespace

void FloatPointCollision::Awake() {
    if (!fishingScript) fishingScript = GameObject::FindObjectOfType<FishingScript>();
}

void FloatPointCollision::OnTriggerEnter(Collider* other) {
    FishingScript* fishing = fishingScript.get();
    if (!fishing || !other || !fishing->lineRodAttach) return;
    // Close to the angler the bottom never snags.
    const float h = Vec3::HorizontalDistance(transform()->position(), fishing->lineRodAttach->transform()->position());
    // Returning here leaves an existing snag as it is.
    if (h < 10.0f) return;
    if (other->CompareTag("Terain") && fishing->Mode == FishingMode::Fishing) {
        FishingScript::isZaczep() = true;
        DisableCameras("LureCamera");
        DisableCameras("FloatCamera");
    } else {
        // Also reached for "Terain" when the mode is not Fishing.
        FishingScript::isZaczep() = false;
    }
}

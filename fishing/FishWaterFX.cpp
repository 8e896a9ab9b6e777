/*
 * Turns a collider entering the water into a ring, a splash object and a sound, all fed by the
 * object's x scale. FindParts runs at creation and again on each entry, filling only handles that
 * are still empty, so parts made later are found. A missing FishingScript drops the ring and
 * splash but not the sound.
 */
#include "fishing/FishWaterFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "fishing/FishingScript.h"
#include "fishing/SoundPlayer.h"

using namespace tl;

namespace {
constexpr int kObjectSplashClip = 1;
}

void FishWaterFX::Awake() { FindParts(); }

void FishWaterFX::FindParts() {
    if (!fishingScript) fishingScript = GameObject::FindObjectOfType<FishingScript>();
    if (!soundPlayer) soundPlayer = GameObject::FindObjectOfType<SoundPlayer>();
    if (!water) water = GameObject::FindWithTag("Water");
}

void FishWaterFX::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag("Water")) return;
    FindParts();
    const float s = transform()->localScale().x;
    // Ring size: scale 1 gives 0.5, raised to 1; scale 4 gives 2; scale 6 gives 3, cut to 2.5.
    const float k = Mathf::Clamp(s * 0.5f, 1.0f, 2.5f);
    const Vec3 p = transform()->position();
    const float waterY = water ? water->transform()->position().y : other->transform()->position().y;

    if (FishingScript* fishing = fishingScript.get()) {
        fishing->AddWaterCircleFx(p, k);
        if (fishing->waterFishFx) {
            GameObject* splash = Instantiate(*fishing->waterFishFx, p, Quat::identity());
            const float size = s * Random::Range(20.0f, 60.0f) + 1.0f;
            splash->transform()->SetLocalScale({size, size, size});
            splash->transform()->SetPosition({p.x, waterY, p.z});
        }
    }
    if (soundPlayer) soundPlayer->PlaySplashLurePoint(k, kObjectSplashClip);
}

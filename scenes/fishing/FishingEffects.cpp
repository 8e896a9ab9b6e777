/*
 * Equips a finished scene with its weather and water effects. AddFishingEffects finds the water by
 * tag and the level manager by type, so both must exist before the call, while the fishing script
 * and fish manager are read from the angler. The level manager receives the skies and the rain,
 * the script's splash template is replaced by a wrapped one, and the fish container gets a probe
 * and a surface mark. A missing level manager, angler or component skips its own part. The rain
 * and the mark's look start inactive.
 */
#include "scenes/fishing/FishingEffects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Skybox.h"
#include "fishing/FishManager.h"
#include "fishing/FishWaterFX.h"
#include "fishing/FishingScript.h"
#include "fishing/LevelManager.h"
#include "fishing/RainShower.h"
#include "fishing/SplashFx.h"
#include "fishing/WaterFishEffect.h"
#include "scenes/fishing/LocationDescription.h"
#include "scenes/fishing/MeshKit.h"

using namespace tl;

namespace {

constexpr int kRipples = 28;
const Color kFoam{0.9f, 0.95f, 1.0f, 0.55f};

// The splash probe: beside the fish container (clear of the float point's box, which it would
// otherwise touch when a fish jumps), a small trigger on a body of its own that the aiming rays pass by.
// Its scale sizes the splashes (an average fish: rings of 1 m, splashes 1.6 to 2.8 times the template).
constexpr float kProbeScale = 0.03f;
constexpr float kProbeRadius = 0.1f;  // metres
const Vec3 kProbeOffset{0, 0, 0.35f};

void AddSplashProbe(GameObject& fishContainer) {
    GameObject* probe = GameObject::Create("SplashProbe", fishContainer.transform());
    probe->layer = Physics::kIgnoreRaycastLayer;
    probe->transform()->SetLocalPosition(kProbeOffset);
    probe->transform()->SetLocalScale({kProbeScale, kProbeScale, kProbeScale});
    auto* body = probe->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body follows the fish container it is parented to instead
    // of falling away from it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = probe->AddComponent<SphereCollider>();
    // The radius is in local units, so dividing by the scale cancels it: 0.1 / 0.03 is about 3.33,
    // and 3.33 * 0.03 is 0.1 m again while the parents are unscaled. kProbeScale can then change
    // without changing the trigger's reach.
    sphere->SetRadius(kProbeRadius / kProbeScale);
    sphere->SetIsTrigger(true);
    probe->AddComponent<FishWaterFX>();
}

// The fighting fish's mark on the surface: a foam ring and a little spray.
void AddFishMark(GameObject* water, GameObject* fishContainer, FishManager* fish) {
    // The mark is a root object, not a child of the fish, so it doesn't inherit the fish's depth
    // or rotation; the effect gets the fish by reference below.
    GameObject* mark = GameObject::Create("FishWaterMark");
    GameObject* look = GameObject::Create("Look", mark->transform());
    auto ring = meshkit::Cached("FishMarkRing", [] { return Primitives::Torus(0.45f, 0.05f, 28, 3); });
    auto material = Material::Make(kFoam, false);
    GameObject* foam = GameObject::Create("Foam", look->transform());
    foam->transform()->SetLocalPosition({0, 0.02f, 0});
    foam->AddComponent<MeshRenderer>(ring, material);
    GameObject* sprayObject = GameObject::Create("Spray", look->transform());
    sprayObject->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* spray = sprayObject->AddComponent<ParticleSystem>();
    spray->emissionRate = 14;
    spray->startSpeed = 1.3f;
    spray->coneAngle = 35;
    spray->shapeRadius = 0.25f;
    spray->startLifetime = 0.6f;
    spray->startSize = 0.05f;
    spray->gravityModifier = 0.5f;
    spray->startColor = {0.92f, 0.96f, 1.0f, 0.85f};
    spray->endColor = {0.92f, 0.96f, 1.0f, 0.0f};
    // At 14 a second living 0.6 s, about 8 droplets exist at once, far below this cap.
    spray->maxParticles = 40;
    spray->randomSeed = 11;
    auto* effect = mark->AddComponent<WaterFishEffect>();
    effect->water = water;
    effect->fish = fishContainer;
    effect->fishManager = fish;
    effect->look = look;
    // Just the child is switched off. The effect sits on the parent, which stays active and can
    // turn the look on again.
    look->SetActive(false);
}

}  // namespace

std::shared_ptr<Prefab> ScaledSplash(std::shared_ptr<Prefab> base) {
    if (!base) return nullptr;
    // The lambda holds `base` by shared pointer, so the old template outlives its replacement. It
    // builds first, and SplashFx is then added to a root that already has its particles.
    return std::make_shared<Prefab>(Prefab{base->name, [base](GameObject& root) {
                                               base->build(root);
                                               root.AddComponent<SplashFx>();
                                           }});
}

GameObject* BuildRain() {
    GameObject* rain = GameObject::Create("Rain");
    GameObject* streaks = GameObject::Create("Streaks", rain->transform());
    streaks->transform()->SetEulerAngles({90, 0, 0});  // emission along local +Z falls straight down
    auto* ps = streaks->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Box;
    ps->boxSize = {30, 28, 0.5f};  // across and ahead of the view
    ps->emissionRate = 1600;
    // 1600 a second for 0.95 s keeps about 1520 streaks alive, so the cap leaves room for longer
    // random lifetimes. Raise it together with the rate or the lifetime.
    ps->maxParticles = 2000;
    ps->startSpeed = 15;
    ps->speedRandomness = 0.1f;
    ps->startLifetime = 0.95f;
    ps->lifetimeRandomness = 0.1f;
    ps->startSize = 0.016f;
    ps->renderMode = ParticleRenderMode::Stretched;
    ps->lengthScale = 0.03f;
    ps->startColor = {0.78f, 0.82f, 0.88f, 0.45f};
    ps->endColor = {0.78f, 0.82f, 0.88f, 0.35f};
    ps->randomSeed = 3;

    auto* shower = rain->AddComponent<RainShower>();
    shower->streaks = streaks->transform();
    auto ring = meshkit::Cached("RainRipple", [] { return Primitives::Torus(1.0f, 0.07f, 20, 3); });
    for (int i = 0; i < kRipples; ++i) {
        GameObject* r = GameObject::Create("Ripple " + std::to_string(i), rain->transform());
        r->AddComponent<MeshRenderer>(ring, Material::Make({0.85f, 0.9f, 0.95f, 0.55f}, false));
        shower->ripples.push_back(r);
    }
    rain->SetActive(false);
    return rain;
}

void AddFishingEffects(const LocationDescription& location, GameObject* angler) {
    GameObject* water = GameObject::FindWithTag("Water");
    if (LevelManager* level = GameObject::FindObjectOfType<LevelManager>()) {
        level->WeatherSkyboxes = {SkyType::Clear, SkyType::BrightClouds, SkyType::Overcast, SkyType::Rain, SkyType::Storm};
        level->rain = BuildRain();
        level->light_main = Light::Main();
        level->defaultSceneId = location.sceneId;
    }
    FishingScript* fishing = angler ? angler->GetComponent<FishingScript>() : nullptr;
    FishManager* fish = angler ? angler->GetComponent<FishManager>() : nullptr;
    // Wraps the template in place, so a second call on the same angler would wrap it again and add
    // a second SplashFx.
    if (fishing) fishing->waterFishFx = ScaledSplash(fishing->waterFishFx);
    if (fish && fish->fishContainer) {
        AddSplashProbe(*fish->fishContainer);
        AddFishMark(water, fish->fishContainer.get(), fish);
    }
}

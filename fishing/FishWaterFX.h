#pragma once
// On objects that fall into the water and should splash: when the object's collider enters the
// object tagged "Water", a ring and a splash appear where it went in and the falling-object splash
// sounds. Bigger objects (scale along x) make bigger rings and splashes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Collider;
}  // namespace tl

class FishingScript;
class SoundPlayer;

class FishWaterFX : public tl::Component {
public:
    tl::Ref<FishingScript> fishingScript;
    tl::Ref<SoundPlayer> soundPlayer;
    tl::Ref<tl::GameObject> water;

    void Awake() override;
    void OnTriggerEnter(tl::Collider* other) override;

private:
    void FindParts();
};

#pragma once
// The fishing sounds on the angler object: walking, reel, rod swish, strike and splashes, and the
// clip list the fishing and weather parts play from (0 tackle splash, 1 object splash, 2-4 ambience,
// 5 thunder).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class AudioSource;
class AudioClip;
}  // namespace tl

class FishManager;
class FishingScript;
class SteeringWheel;
class LineTensonBar;
class Real;

class SoundPlayer : public tl::Component {
public:
    tl::Ref<tl::AudioSource> walkingSource;
    tl::Ref<tl::AudioSource> reelSource;
    tl::Ref<tl::AudioSource> reelSource2;
    tl::Ref<tl::AudioSource> rodSource;
    tl::Ref<tl::AudioSource> splashSource;
    std::vector<std::shared_ptr<tl::AudioClip>> Clips;
    tl::Ref<FishManager> fishManager;
    tl::Ref<FishingScript> fishingScript;
    tl::Ref<SteeringWheel> wheel;
    tl::Ref<LineTensonBar> lineBar;
    tl::Ref<Real> reel;
    bool Is_rod_sound = false;
    bool isTakeSound = false;

    void Awake() override;
    void FixedUpdate() override;

    void PlaySplashLurePoint(float pitch, int clip_index);
    void AwakeRodThrowSound();
};

/*
 * Decides on each physics step which fishing sounds should run, from the controller's mode, the
 * wheel, the reel and the catch state. Looping sources go through Loop and Stop, which may be
 * called repeatedly; delayed swishes go through AwakeRodThrowSound, with one flag for casts and
 * one for catches to prevent repeats. PlaySplashLurePoint stands apart and uses the lure point's
 * own source.
 */
#include "fishing/SoundPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/LineTensonBar.h"
#include "fishing/Real.h"
#include "fishing/SteeringWheel.h"
#include "ui/BKMusic.h"

namespace {
// The player's sound-effects volume (0 to 1); full without a music player in the scene.
float SoundValue() {
    BKMusic* music = BKMusic::Instance();
    return music ? music->SoundValue() : 1.0f;
}

bool Throwing(FishingMode m) {
    return m == FishingMode::Throwing || m == FishingMode::ThrowingLeft || m == FishingMode::ThrowingRight;
}

void Loop(tl::AudioSource* s, float volume, float pitch) {
    if (!s) return;
    s->loop = true;
    s->volume = volume;
    s->pitch = pitch;
    // Played only when silent, so repeated calls update volume and pitch without restarting the
    // clip.
    if (!s->isPlaying()) s->Play();
}

void Stop(tl::AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}
}  // namespace

void SoundPlayer::Awake() {
    if (!fishManager) fishManager = GetComponent<FishManager>();
    if (!fishingScript) fishingScript = GetComponent<FishingScript>();
}

void SoundPlayer::FixedUpdate() {
    const FishingScript* fs = fishingScript.get();
    if (!fs) return;
    if (!wheel) wheel = tl::GameObject::FindObjectOfType<SteeringWheel>(true);
    // Tried each step until set, since the wheel learns its reel in Real::Start, which may come
    // later.
    if (!reel && wheel) reel = wheel->reel;
    if (!lineBar) lineBar = fs->lineBar;

    if (fs->Mode == FishingMode::Walking) Loop(walkingSource.get(), SoundValue(), 1.0f);
    else Stop(walkingSource.get());

    const float reelSpeed = reel ? reel->animationSpeed() : 0.0f;
    if (fs->isTrowFly) {
        Loop(reelSource.get(), SoundValue(), 2.0f);
    } else if (reelSpeed > 0 && wheel && wheel->isHold) {
        const bool loaded = (fishManager && fishManager->currentCastFish) || FishingScript::isZaczep();
        // Under load each unit of the bar's value lowers the pitch by 0.05, so 4 gives 0.8;
        // reeling free at velocity 0.3 gives 1.3.
        const float pitch = 1.0f + (loaded ? (lineBar ? lineBar->value : 0.0f) * -0.05f : wheel->velocity);
        Loop(reelSource.get(), std::clamp(reelSpeed, 0.2f, 1.0f), pitch);
    } else {
        Stop(reelSource.get());
    }

    if (FishManager::isCatch()) {
        if (!isTakeSound && reelSource2 && !reelSource2->isPlaying()) {
            reelSource2->pitch = 1.8f;
            reelSource2->volume = SoundValue();
            reelSource2->Play();
            Invoke(&SoundPlayer::AwakeRodThrowSound, 0.5f);
            // Holds until isCatch turns false, so one catch sounds once.
            isTakeSound = true;
        }
    } else {
        isTakeSound = false;
    }

    if (!Throwing(fs->Mode)) {
        // Only the cast's swish is cut when the cast ends; a strike's swish plays out.
        if (Is_rod_sound) Stop(rodSource.get());
        Is_rod_sound = false;
    } else if (rodSource && !rodSource->isPlaying() && !Is_rod_sound) {
        const bool longCast = fs->Mode == FishingMode::Throwing;
        rodSource->pitch = longCast ? 1.0f : 1.5f;
        Invoke(&SoundPlayer::AwakeRodThrowSound, longCast ? 0.8f : 0.5f);
        // During the delay the source is not yet playing, so this flag is what stops the next step
        // from scheduling another swish.
        Is_rod_sound = true;
    }
}

void SoundPlayer::PlaySplashLurePoint(float pitch, int clip_index) {
    const FishingScript* fs = fishingScript.get();
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
    if (!fs || !fs->lurePointContainer || clip_index < 0 || static_cast<size_t>(clip_index) >= Clips.size()) return;
    auto* source = fs->lurePointContainer->GetComponent<tl::AudioSource>();
    if (!source) return;
    source->pitch = pitch;
    source->clip = Clips[static_cast<size_t>(clip_index)];
    source->volume = SoundValue();
    source->Play();
}

void SoundPlayer::AwakeRodThrowSound() {
    if (!rodSource) return;
    // Volume is read when the sound starts, after the delay; pitch stays as last set on rodSource.
    rodSource->volume = SoundValue();
    rodSource->Play();
}

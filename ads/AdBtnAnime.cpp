/*
 * Starts one endless linear yoyo tween, which keeps running while the time scale is zero.
 */
#include "ads/AdBtnAnime.h"

#include "engine/tween/Tween.h"

void AdBtnAnime::Start() {
    tl::Tween::DOLocalRotate(transform(), {0.0f, 0.0f, 20.0f}, fadeTime)
        .SetEase(tl::Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, tl::LoopType::Yoyo);
}

/*
 * Fades a badge in and out through delayed calls: Awake hides it and schedules the fade-in, and
 * Update waits for full opacity before scheduling the fade-out.
 */
#include "fishing/ButtonAddSubPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// The whole run takes about 0.5 + 0.5 + 1 + 1 = 3 seconds.
constexpr float kFadeInDelay = 0.5f, kFadeInSeconds = 0.5f;
constexpr float kStaySeconds = 1.0f, kFadeOutSeconds = 1.0f;
}  // namespace

void ButtonAddSubPanel::Awake() {
    SetAlpha(0.0f);
    Invoke(&ButtonAddSubPanel::FadeIn, kFadeInDelay);
}

void ButtonAddSubPanel::Update() {
    auto* own = gameObject()->GetComponent<tl::Image>();
    // Without its own image the fade-out never starts; isFadeOut keeps it from being scheduled
    // twice.
    if (!own || isFadeOut || own->tintColor().a != 1.0f) return;
    isFadeOut = true;
    Invoke(&ButtonAddSubPanel::FadeOut, kStaySeconds);
}

void ButtonAddSubPanel::FadeIn() { CrossFade(1.0f, kFadeInSeconds); }
void ButtonAddSubPanel::FadeOut() { CrossFade(0.0f, kFadeOutSeconds); }

void ButtonAddSubPanel::SetAlpha(float alpha) { CrossFade(alpha, 0.0f); }

void ButtonAddSubPanel::CrossFade(float alpha, float seconds) {
    if (auto* own = gameObject()->GetComponent<tl::Image>()) own->CrossFadeAlpha(alpha, seconds, false);
    if (itemImage) itemImage->CrossFadeAlpha(alpha, seconds, false);
    if (itemCountText) itemCountText->CrossFadeAlpha(alpha, seconds, false);
}

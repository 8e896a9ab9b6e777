/*
 * Records the button's scale at Start, then tweens between that base and base times Rate as
 * pointer events arrive.
 */
#include "ui/ButtonAnime.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void ButtonAnime::Start() { BaseScale = transform()->localScale(); }

void ButtonAnime::ScaleTo(tl::Vec3 scale) {
    // Without this, a quick enter and exit would leave two tweens writing the same scale.
    tl::Tween::Kill(transform());
    tl::Tween::DOScale(transform(), scale, btnTime).SetEase(tl::Ease::OutBounce).SetUpdate(true);
}

void ButtonAnime::OnPointerEnter(tl::PointerEventData&) { ScaleTo(BaseScale * Rate); }
void ButtonAnime::OnPointerDown(tl::PointerEventData&) { ScaleTo(BaseScale * Rate); }
void ButtonAnime::OnPointerExit(tl::PointerEventData&) { ScaleTo(BaseScale); }
void ButtonAnime::OnPointerUp(tl::PointerEventData&) { ScaleTo(BaseScale); }

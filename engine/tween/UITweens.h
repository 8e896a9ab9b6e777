#pragma once
// Tween shortcuts for the interface as free functions: fades, colours and anchored moves (the same as
// the Tween:: makers).

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tl {

inline Tween DOFade(CanvasGroup* group, float endAlpha, float duration) { return Tween::DOFade(group, endAlpha, duration); }
inline Tween DOFade(Graphic* graphic, float endAlpha, float duration) { return Tween::DOFade(graphic, endAlpha, duration); }
inline Tween DOColor(Graphic* graphic, Color end, float duration) { return Tween::DOColor(graphic, end, duration); }
inline Tween DOAnchorPos(RectTransform* rect, Vec2 end, float duration) { return Tween::DOAnchorPos(rect, end, duration); }
inline Tween DOSizeDelta(RectTransform* rect, Vec2 end, float duration) { return Tween::DOSizeDelta(rect, end, duration); }
inline Tween DOFillAmount(Image* image, float end, float duration) { return Tween::DOFillAmount(image, end, duration); }

}  // namespace tl

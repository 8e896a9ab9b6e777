#pragma once
// Tween shortcuts for the interface: fades, colours and anchored moves.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tl {

class CanvasGroup;
class Graphic;
class RectTransform;

Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOFade(Graphic* graphic, float endAlpha, float duration);  // images and texts
Tween DOColor(Graphic* graphic, Color end, float duration);
Tween DOAnchorPos(RectTransform* rect, Vec2 end, float duration);
Tween DOSizeDelta(RectTransform* rect, Vec2 end, float duration);

}  // namespace tl

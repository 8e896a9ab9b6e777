/*
 * Builds tweens from a getter and setter pair captured around a raw pointer to a UI object,
 * animating its opacity, colour, position or size. SetTarget ties the tween to that same object,
 * so destroying the object kills the tween before the lambdas can use a dead pointer.
 */
#include "engine/tween/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace tl {

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
    return DOTween([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration)
        .SetTarget(group);
}

Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
    // Writes the alpha channel alone and leaves red, green and blue as they are, whereas DOColor
    // writes all four channels.
    return DOTween([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, endAlpha,
                   duration)
        .SetTarget(graphic);
}

Tween DOColor(Graphic* graphic, Color end, float duration) {
    return DOTween([graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end, duration)
        .SetTarget(graphic);
}

Tween DOAnchorPos(RectTransform* rect, Vec2 end, float duration) {
    return DOTween([rect] { return rect->anchoredPosition(); }, [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, end,
                   duration)
        .SetTarget(rect);
}

Tween DOSizeDelta(RectTransform* rect, Vec2 end, float duration) {
    return DOTween([rect] { return rect->sizeDelta(); }, [rect](Vec2 s) { rect->SetSizeDelta(s); }, end, duration)
        .SetTarget(rect);
}

}  // namespace tl

#pragma once
// A badge that fades in over a button (0.5 s after creation, over 0.5 s), stays a second and fades
// out over 1 s: a lost item ("-1") or a kept fish.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Image;
class Text;
}  // namespace tl

class ButtonAddSubPanel : public tl::Component {
public:
    tl::Ref<tl::Image> itemImage;
    tl::Ref<tl::Text> itemCountText;  // may be absent
    bool isFadeOut = false;

    void Awake() override;
    void Update() override;

    void FadeIn();
    void FadeOut();

private:
    void SetAlpha(float alpha);
    void CrossFade(float alpha, float seconds);
};

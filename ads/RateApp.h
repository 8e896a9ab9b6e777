#pragma once
// The rate-the-game dialog: fades in; rating opens the game's store page, marks the game rated and pays
// 500 coins a second later; closing only marks it rated. Either way the dialog fades out and goes.

#include "engine/core/Component.h"

namespace tl {
class Button;
class CanvasGroup;
class Transform;
}  // namespace tl

class RateApp : public tl::Component {
public:
    static constexpr int kReward = 500;
    static constexpr float kFadeSeconds = 0.5f;

    tl::Ref<tl::CanvasGroup> group;  // the dialog's opacity (one is added when missing)
    tl::Ref<tl::Button> rateBtn, closeBtn;

    // The dialog with its default layout on its own canvas (what its scene object holds).
    static RateApp* Create(tl::Transform* parent = nullptr);

    void Start() override;
    void Rate();
    void Close();
    bool closing() const { return closing_; }

private:
    void MarkRated();
    void FadeOut();
    void PayReward();
    void Finish();
    bool closing_ = false;  // a second press while fading out does nothing (and pays nothing)
};

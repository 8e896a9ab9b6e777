/*
 * Supplies the show, hide and button animations that concrete panels inherit. Awake finds the
 * canvas groups and the dialog body, then Start runs the panel's own Init before the buttons pop
 * in, so Init can still fill the button list. ShowPanel and HidePanel animate the same groups and
 * body in opposite directions, and hiding ends by deactivating the object and then calling the
 * caller's callback.
 */
#include "ui/BasePanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonAnime.h"

namespace {
tl::CanvasGroup* GroupOn(tl::GameObject* go) {
    auto* g = go->GetComponent<tl::CanvasGroup>();
    return g ? g : go->AddComponent<tl::CanvasGroup>();
}
}  // namespace

void BasePanel::Awake() {
    panelCanvasGroup = GroupOn(gameObject());
    // A panel without children keeps a null dialog group and body, which is why the animations
    // test both.
    if (transform()->childCount() > 0) canvasGroup = GroupOn(transform()->GetChild(0)->gameObject());
    // References already assigned are kept; only empty ones are looked up.
    if (!rectTransform) rectTransform = gameObject()->GetComponent<tl::RectTransform>();
    if (!formTransForm && transform()->childCount() > 0)
        formTransForm = transform()->GetChild(0)->gameObject()->GetComponent<tl::RectTransform>();
}

void BasePanel::Start() {
    Init();
    PlayButtonPopIn();
}

void BasePanel::ShowPanel() {
    gameObject()->SetActive(true);
    // Both groups start from 0, so the fade runs its full range whatever alpha an earlier hide
    // left behind.
    if (panelCanvasGroup) panelCanvasGroup->alpha = 0.0f;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (panelCanvasGroup) tl::Tween::DOFade(panelCanvasGroup.get(), 1.0f, 0.3f).SetUpdate(true);
    if (canvasGroup) tl::Tween::DOFade(canvasGroup.get(), 1.0f, 0.3f).SetUpdate(true);
    if (tl::RectTransform* body = formTransForm.get()) {
        tl::Transform* t = body->transform();
        // HidePanel leaves the body at y -1100 with scale 0, so the position is reset here and the
        // scale is brought back by the sequence.
        t->SetLocalPosition({0, 0, 0});
        // The body overshoots to 1.5, dips to 0.8 and settles at 1 in 0.1 + 0.12 + 0.1 = 0.32 s,
        // about as long as the fades.
        tl::Sequence::Create()
            .Append(tl::Tween::DOScale(t, 1.5f, 0.1f))
            .Append(tl::Tween::DOScale(t, 0.8f, 0.12f))
            .Append(tl::Tween::DOScale(t, 1.0f, 0.1f))
            .SetUpdate(true);
    }
}

void BasePanel::HidePanel(std::function<void()> cellBack) {
    hideCellBack = std::move(cellBack);
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (tl::RectTransform* body = formTransForm.get()) {
        tl::Transform* t = body->transform();
        t->SetLocalPosition({0, 0, 0});
        tl::Tween::DOLocalMoveY(t, -1100.0f, 0.5f).SetEase(tl::Ease::OutQuint).SetUpdate(true);
        t->SetLocalScale({1, 1, 1});
        tl::Tween::DOScale(t, 0.0f, 0.3f).SetUpdate(true);
    }
    // The panel may be destroyed before the fade ends, so the completion holds a checked
    // reference, not this.
    tl::Ref<BasePanel> self(this);
    auto finish = [self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->hideCellBack) {
            // Calling a copy keeps the function alive if the callback hides this panel again,
            // which overwrites hideCellBack, or destroys it.
            auto cb = self->hideCellBack;
            cb();
        }
    };
    tl::Sequence seq = tl::Sequence::Create();
    if (canvasGroup) seq.Append(tl::Tween::DOFade(canvasGroup.get(), 0.0f, 0.5f));
    if (panelCanvasGroup) {
        // Join runs this fade alongside the dialog fade, so the panel is deactivated after about
        // 0.5 s, not after two fades in a row.
        seq.Join(tl::Tween::DOFade(panelCanvasGroup.get(), 0.0f, 0.5f).OnComplete(finish));
    } else {
        // With no panel group there is no fade to carry the completion, so a timed callback does
        // it.
        seq.AppendInterval(0.5f).AppendCallback(finish);
    }
    seq.SetUpdate(true);
}

void BasePanel::PlayButtonPopIn() {
    if (!OpenButtnAnime || buttons.empty()) return;
    for (auto& b : buttons) {
        if (!b) continue;
        tl::Transform* t = b->transform();
        t->SetLocalScale({0, 0, 0});
        tl::Ref<tl::GameObject> button = b;
        tl::Tween::DOScale(t, 1.0f, fadeTime).SetEase(tl::Ease::OutBounce).SetUpdate(true).OnComplete([button] {
            // ButtonAnime takes the scale it finds at its Start as its base. Adding it before the
            // pop-in ends could record a scale near 0, and the button would shrink to that on
            // pointer exit.
            if (button && !button->GetComponent<ButtonAnime>()) button->AddComponent<ButtonAnime>();
        });
    }
}

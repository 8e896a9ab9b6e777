#pragma once
// Base of every screen panel: made from its template by the panel manager, popped in when shown,
// slid away and faded out when hidden. Every animation runs on real time, so panels move while game
// time is stopped. Each panel type names itself: static constexpr std::string_view kPanelName.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace tl

class BasePanel : public tl::Component {
public:
    bool OpenButtnAnime = true;
    float fadeTime = 1.0f;
    tl::Ref<tl::RectTransform> rectTransform;
    tl::Ref<tl::RectTransform> formTransForm;  // the dialog body the animations move and scale
    std::vector<tl::Ref<tl::GameObject>> buttons;
    tl::Ref<tl::CanvasGroup> canvasGroup;       // the dialog layer (first child)
    tl::Ref<tl::CanvasGroup> panelCanvasGroup;  // the whole panel
    std::function<void()> hideCellBack;

    void Awake() override;
    void Start() override;

    virtual void Init() = 0;
    virtual void ShowPanel();
    virtual void HidePanel(std::function<void()> cellBack);

protected:
    void PlayButtonPopIn();
};

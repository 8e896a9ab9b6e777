/*
 * Creates the objects and components from which the ad views' Create methods assemble their
 * layouts. Rect and Stretch make a child object with a rectangle; Panel, Picture, Label and
 * MakeButton then add components to a rectangle that already exists. Nothing is stored here, so
 * callers keep the returned pointers they need.
 */
#include "ads/AdWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace adui {

tl::RectTransform* Rect(tl::Transform* parent, const std::string& name, tl::Vec2 anchor, tl::Vec2 position,
                        tl::Vec2 size) {
    auto* go = tl::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<tl::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    // Position is measured from the matching edge: {0, -8} at anchor {0.5, 1} puts the top edge 8
    // units below the parent's top.
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

tl::RectTransform* Stretch(tl::Transform* parent, const std::string& name) {
    auto* go = tl::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<tl::RectTransform>();
    rt->StretchToParent();
    return rt;
}

tl::Image* Panel(tl::RectTransform* rect, tl::Color color) {
    auto* image = rect->gameObject()->AddComponent<tl::Image>();
    image->color = color;
    return image;
}

tl::RawImage* Picture(tl::RectTransform* rect) {
    auto* image = rect->gameObject()->AddComponent<tl::RawImage>();
    // Pictures, like labels, let taps through, so a button beneath them still receives the tap.
    image->raycastTarget = false;
    return image;
}

tl::Text* Label(tl::RectTransform* rect, const std::string& text, float fontSize, tl::Color color) {
    auto* label = rect->gameObject()->AddComponent<tl::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    label->alignment = tl::TextAnchor::MiddleCenter;
    return label;
}

tl::Button* MakeButton(tl::RectTransform* rect, tl::Color background, const std::string& label, float fontSize) {
    // The image is also the button's tap area, so one is added even when the background colour is
    // clear.
    auto* image = Panel(rect, background);
    auto* button = rect->gameObject()->AddComponent<tl::Button>();
    button->targetGraphic = image;
    if (!label.empty()) Label(Stretch(rect->transform(), "Text"), label, fontSize, tl::Color::white());
    return button;
}

}  // namespace adui

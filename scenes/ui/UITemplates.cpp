/*
 * Registers prefabs whose contents are built in code: each entry pairs a resource path with a
 * function that fills the root object it is handed. The start panel is assembled from nested
 * rectangles and then connected to its StartPanel component. The two ui_build helpers do the
 * repeated layout work and are shared with other scene code.
 */
#include "scenes/ui/UITemplates.h"

#include "engine/core/Resources.h"
#include "engine/ui/UI.h"
#include "ui/LocalizationUIText.h"
#include "ui/StartPanel.h"

using namespace tl;

namespace ui_build {

// The anchors pin the corners to the parent's corners, and the offsets then move both inwards,
// hence the opposite signs. An inset of 3 in a 600 by 22 parent leaves 594 by 16.
void Stretch(RectTransform* r, float inset) {
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({inset, inset});
    r->SetOffsetMax({-inset, -inset});
}

Text* Label(RectTransform* parent, const char* name, const char* text, float size, float width, float height) {
    RectTransform* r = ui::CreateRect(name, parent);
    r->SetSizeDelta({width, height});
    auto* t = r->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels ignore the pointer, so one lying over a button does not take its clicks.
    t->raycastTarget = false;
    return t;
}

}  // namespace ui_build

namespace {

void BuildCanvas(GameObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    (void)rect;
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = 10;  // panels above every scene's own interface
    root.AddComponent<CanvasScaler>();
}

void BuildStartPanel(GameObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    ui_build::Stretch(rect);
    auto* back = root.AddComponent<Image>();
    back->color = Color::FromRGBA8(16, 52, 74);

    RectTransform* body = ui::CreateRect("Body", rect);
    ui_build::Stretch(body);

    Text* title = ui_build::Label(body, "Title", "Tight Lines", 72, 900, 120);
    title->rectTransform()->SetAnchoredPosition({0, 90});
    title->color = Color::FromRGBA8(240, 232, 200);
    title->fontStyle = FontStyle::Bold;

    Text* loading = ui_build::Label(body, "Loading", "Loading", 24, 600, 40);
    loading->rectTransform()->SetAnchoredPosition({0, -90});
    // The literal "Loading" is only the starting text; the component carries the key for the
    // localised one.
    loading->gameObject()->AddComponent<LocalizationUIText>()->key = "LOADING";

    RectTransform* bar = ui::CreateRect("LoadingBar", body);
    bar->SetSizeDelta({600, 22});
    bar->SetAnchoredPosition({0, -140});
    auto* barBack = bar->gameObject()->AddComponent<Image>();
    barBack->color = Color(0, 0, 0, 0.45f);
    barBack->raycastTarget = false;
    RectTransform* fillArea = ui::CreateRect("Fill Area", bar);
    ui_build::Stretch(fillArea, 3);
    // The fill has its own parent so that the slider can size it within the inset area, leaving a
    // 3 unit border of the bar visible.
    RectTransform* fill = ui::CreateRect("Fill", fillArea);
    ui_build::Stretch(fill);
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = Color::FromRGBA8(120, 200, 110);
    fillImage->raycastTarget = false;
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    // The bar only displays progress, so the player cannot drag it.
    slider->interactable = false;
    // Sets the empty state without calling change listeners.
    slider->SetValueWithoutNotify(0.0f);

    auto* panel = root.AddComponent<StartPanel>();
    // StartPanel gets its slider from here, so the bar has to be built before this point.
    panel->slider = slider;
    panel->OpenButtnAnime = false;
}

}  // namespace

void RegisterUITemplates() {
    Resources::AddPrefab("UI/Canvas", Prefab{"Canvas", BuildCanvas});
    Resources::AddPrefab("UI/StartPanel", Prefab{"StartPanel", BuildStartPanel});
}

/*
 * Builds the small icon ad card and keeps its widgets in step with the stored ad state. Create
 * assembles the widgets, and Awake then claims the engine's singleton slot and resets the view.
 * OnAdData only stores the icon layout and the mini picture's address; ApplyToWidgets reads them
 * back to place the group and to show or hide it. SetGroupActive ends in the same method, so the
 * service's switch and the view's own showing state are combined in one place.
 */
#include "ads/ADCanvasIconInfo.h"

#include "ads/AdWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

ADCanvasIconInfo* ADCanvasIconInfo::Instance() { return tl::Engine::Current().Singleton<ADCanvasIconInfo>().get(); }

void ADCanvasIconInfo::Awake() {
    // The latest view to wake takes the slot, even from one that is still alive.
    tl::Engine::Current().Singleton<ADCanvasIconInfo>() = this;
    ResetView();
}

void ADCanvasIconInfo::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<ADCanvasIconInfo>();
    // An older view destroyed after a newer one has woken must not unregister the newer one.
    if (slot.get() == this) slot.reset();
}

// A positive number moves the group inward from the named edge: "right" with 20 gives anchor x = 1
// and offset -20, while "left" with 20 gives 0 and +20. Any other text, the empty one included,
// centres that axis and uses the number as a plain signed shift.
void ADCanvasIconInfo::Placement(const IconAdLayout& layout, tl::Vec2& anchor, tl::Vec2& offset) {
    const float h = static_cast<float>(layout.horizontal_num), v = static_cast<float>(layout.vertical_num);
    if (layout.horizontal == "left") {
        anchor.x = 0.0f;
        offset.x = h;
    } else if (layout.horizontal == "right") {
        anchor.x = 1.0f;
        offset.x = -h;
    } else {
        anchor.x = 0.5f;
        offset.x = h;
    }
    if (layout.vertical == "bottom") {
        anchor.y = 0.0f;
        offset.y = v;
    } else if (layout.vertical == "top") {
        anchor.y = 1.0f;
        offset.y = -v;
    } else {
        anchor.y = 0.5f;
        offset.y = v;
    }
}

void ADCanvasIconInfo::OnAdData(const NativeAdData& data) {
    iconLayout_ = data.icon;
    // An ad without an icon leaves the slot as it stands instead of writing an empty address into
    // it.
    if (!item_.icon.empty()) pictureUrls_[kMiniSlot] = item_.icon;
}

void ADCanvasIconInfo::SetGroupActive(bool active) {
    groupActive_ = active;
    ApplyToWidgets();
}

void ADCanvasIconInfo::ApplyToWidgets() {
    // The base pass comes first so that the group state and placement set below have the last
    // word.
    NativeAdView::ApplyToWidgets();
    if (adGroup) {
        // Both conditions must hold, so a group switched off by SetGroupActive stays hidden when a
        // new ad arrives, until it is switched on again.
        adGroup->SetActive(showing_ && groupActive_);
        tl::Vec2 anchor{0.5f, 0.5f}, offset{};
        Placement(iconLayout_, anchor, offset);
        auto* rt = adGroup->GetComponent<tl::RectTransform>();
        if (rt) {
            rt->SetAnchors(anchor, anchor);
            // With the pivot equal to the anchor, the offset is measured from the group's own
            // matching edge, so at anchor x = 1 its right edge lies at the offset.
            rt->SetPivot(anchor);
            rt->SetAnchoredPosition(offset);
        }
    }
    if (miniGroup) miniGroup->SetActive(showing_ && !pictureUrls_[kMiniSlot].empty());
    if (miniPicture) {
        // The old picture is cleared and hidden first, so an earlier ad's icon does not linger
        // when the slot has nothing to show.
        miniPicture->texture = nullptr;
        miniPicture->SetEnabled(false);
    }
    ApplyPicture(kMiniSlot);
}

tl::RawImage* ADCanvasIconInfo::PictureImage(int slot) const {
    if (slot == kMiniSlot) return miniPicture.get();
    return NativeAdView::PictureImage(slot);
}

ADCanvasIconInfo* ADCanvasIconInfo::Create(tl::Transform* parent) {
    const tl::Color card{0.11f, 0.14f, 0.19f, 0.97f}, clear = tl::Color::clear();
    // Inside the batch the view does not wake, so the ResetView call in Awake finds the widget
    // fields below already set.
    tl::Engine::Current().BeginBatch();
    auto* root = tl::GameObject::Create("ADCanvasIconInfo", parent);
    auto* canvas = root->AddComponent<tl::Canvas>();
    // Below the 900 of ADCanvasInfo, so the large ad is drawn over this card when both are up.
    canvas->sortingOrder = 890;
    auto* scaler = root->AddComponent<tl::CanvasScaler>();
    auto* view = root->AddComponent<ADCanvasIconInfo>();
    view->scaler = scaler;

    auto* group = adui::Rect(root->transform(), "AdGroup", {0.5f, 0.5f}, {0, 0}, {150, 196});
    view->adGroup = group->gameObject();
    adui::Panel(group, card);
    // The group's height adds up as 8 + 140 (body) + 8 + 32 (download) + 8 = 196. Within the body,
    // 96 for the picture and 40 for the text leave a gap of 4.
    auto* body = adui::Rect(group->transform(), "Body", {0.5f, 1.0f}, {0, -8}, {134, 140});
    view->adBtn = adui::MakeButton(body, clear, "", 0);
    auto* mini = adui::Rect(body->transform(), "Mini", {0.5f, 1.0f}, {0, 0}, {96, 96});
    view->miniGroup = mini->gameObject();
    view->miniPicture = adui::Picture(adui::Stretch(mini->transform(), "Picture"));
    auto* small = adui::Rect(body->transform(), "Small", {0.5f, 1.0f}, {0, 0}, {134, 96});
    view->smallGroup = small->gameObject();
    view->smallPicture = adui::Picture(adui::Stretch(small->transform(), "Picture"));
    auto* text = adui::Rect(body->transform(), "TextGroup", {0.5f, 0.0f}, {0, 0}, {134, 40});
    view->textBtn = adui::MakeButton(text, clear, "", 0);
    view->titleText = adui::Label(adui::Rect(text->transform(), "Title", {0.5f, 1.0f}, {0, 0}, {134, 22}), "", 14,
                                  tl::Color::white());
    view->sourceText = adui::Label(adui::Rect(text->transform(), "Source", {0.5f, 0.0f}, {0, 0}, {134, 16}), "", 11,
                                   tl::Color{0.7f, 0.75f, 0.8f, 1});
    auto* download = adui::Rect(group->transform(), "Download", {0.5f, 0.0f}, {0, 8}, {120, 32});
    view->downloadBtn = adui::MakeButton(download, tl::Color{0.18f, 0.62f, 0.32f, 1}, "", 0);
    view->btnText = adui::Label(adui::Stretch(download->transform(), "Text"), "", 15, tl::Color::white());
    auto* close = adui::Rect(group->transform(), "Close", {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->closeBtn = adui::MakeButton(close, tl::Color{0.8f, 0.25f, 0.25f, 1}, "\u00D7", 16);
    tl::Engine::Current().EndBatch();
    return view;
}

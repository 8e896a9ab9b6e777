/*
 * Builds the large native ad card over a dimmed backdrop and registers it as the engine's
 * singleton. Create lays out a text strip, a picture area and a download button, and stores the
 * widgets that change from ad to ad in the view's fields. The small, large, video and
 * three-picture layouts share one area, each under its own group object so that it can be switched
 * separately. Awake runs when Create's batch ends and claims the slot that OnDestroy gives back.
 */
#include "ads/ADCanvasInfo.h"

#include "ads/AdWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

ADCanvasInfo* ADCanvasInfo::Instance() { return tl::Engine::Current().Singleton<ADCanvasInfo>().get(); }

void ADCanvasInfo::Awake() {
    // A view that wakes later replaces the earlier one here, which is why OnDestroy compares
    // before it clears.
    tl::Engine::Current().Singleton<ADCanvasInfo>() = this;
    ResetView();
}

void ADCanvasInfo::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<ADCanvasInfo>();
    if (slot.get() == this) slot.reset();
}

ADCanvasInfo* ADCanvasInfo::Create(tl::Transform* parent) {
    using tl::Vec2;
    const tl::Color card{0.11f, 0.14f, 0.19f, 0.97f}, dim{0, 0, 0, 0.55f}, clear = tl::Color::clear();
    tl::Engine::Current().BeginBatch();  // the view wakes once its widgets exist
    auto* root = tl::GameObject::Create("ADCanvasInfo", parent);
    auto* canvas = root->AddComponent<tl::Canvas>();
    canvas->sortingOrder = 900;
    auto* scaler = root->AddComponent<tl::CanvasScaler>();
    auto* view = root->AddComponent<ADCanvasInfo>();
    view->scaler = scaler;

    auto* group = adui::Stretch(root->transform(), "AdGroup");
    view->adGroup = group->gameObject();
    // Created before the card, so it lies behind it. Being a button that fills the parent, it
    // takes the taps that land beside the card.
    view->bgBtn = adui::MakeButton(adui::Stretch(group->transform(), "Background"), dim, "", 0);

    auto* body = adui::Rect(group->transform(), "Card", {0.5f, 0.5f}, {0, 0}, {600, 340});
    adui::Panel(body, card);
    auto* text = adui::Rect(body->transform(), "TextGroup", {0.5f, 1.0f}, {0, -8}, {580, 64});
    view->textBtn = adui::MakeButton(text, clear, "", 0);
    view->titleText = adui::Label(adui::Rect(text->transform(), "Title", {0.5f, 1.0f}, {0, 0}, {560, 36}), "", 24,
                                  tl::Color::white());
    view->sourceText = adui::Label(adui::Rect(text->transform(), "Source", {0.5f, 0.0f}, {0, 0}, {560, 24}), "", 15,
                                   tl::Color{0.7f, 0.75f, 0.8f, 1});

    // Raised by 4 from the centre of the 340-unit card, the area spans 74 to 274 above the card's
    // bottom, clear of the download button, which ends at 54.
    auto* pictures = adui::Rect(body->transform(), "Pictures", {0.5f, 0.5f}, {0, 4}, {560, 200});
    // One clear button covers the whole area. The pictures and the play sign inside it ignore
    // taps, so a tap on whichever layout is active reaches this button.
    view->adBtn = adui::MakeButton(pictures, clear, "", 0);
    auto* small = adui::Rect(pictures->transform(), "Small", {0.5f, 0.5f}, {0, 0}, {266, 200});
    view->smallGroup = small->gameObject();
    view->smallPicture = adui::Picture(adui::Stretch(small->transform(), "Picture"));
    auto* large = adui::Stretch(pictures->transform(), "Large");
    view->largeGroup = large->gameObject();
    view->largePicture = adui::Picture(adui::Stretch(large->transform(), "Picture"));
    auto* video = adui::Stretch(pictures->transform(), "Video");
    view->videoGroup = video->gameObject();
    view->videoPicture = adui::Picture(adui::Stretch(video->transform(), "Picture"));
    adui::Label(adui::Rect(video->transform(), "Play", {0.5f, 0.5f}, {0, 0}, {80, 80}), "\u25B6", 56,
                tl::Color{1, 1, 1, 0.85f});
    auto* three = adui::Stretch(pictures->transform(), "Three");
    view->threeGroup = three->gameObject();
    // The centres fall at -186, 0 and 186. With a width of 180 that leaves gaps of 6, and the
    // outer edges at ±276 stay inside the area's ±280.
    for (int i = 0; i < 3; ++i)
        view->threePictures[static_cast<size_t>(i)] = adui::Picture(adui::Rect(
            three->transform(), "Picture" + std::to_string(i + 1), {0.5f, 0.5f}, {static_cast<float>(i - 1) * 186, 0},
            {180, 135}));

    auto* download = adui::Rect(body->transform(), "Download", {1.0f, 0.0f}, {-14, 14}, {150, 40});
    view->downloadBtn = adui::MakeButton(download, tl::Color{0.18f, 0.62f, 0.32f, 1}, "", 0);
    // MakeButton adds no label for an empty text and does not return the one it adds, so the label
    // is made separately to keep a reference for later changes.
    view->btnText = adui::Label(adui::Stretch(download->transform(), "Text"), "", 18, tl::Color::white());

    auto* close = adui::Rect(body->transform(), "Close", {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->closeBtn = adui::MakeButton(close, tl::Color{0.8f, 0.25f, 0.25f, 1}, "\u00D7", 22);
    tl::Engine::Current().EndBatch();
    return view;
}

// The interface part of the demo: a panel with a button, a slider driving a radial dial and a line of text
// in each of the game's eight languages, over the lake; and "UIDemo", the same panel with a scroll list on
// a plain backdrop, for a golden image of the interface alone.

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "scenes/demo/DemoUI.h"

using namespace tl;

namespace {

// White pictures with soft alpha edges, drawn here so the demo needs no files.
std::shared_ptr<Sprite> RoundedBox(int size, float radius) {
    auto tex = Texture::Make(size, size, Color::clear());
    tex->name = "DemoRoundedBox";
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and folds the picture about its middle, so one corner
            // stands for four: with size 32, x = 0 and x = 31 both give 15.5.
            float px = std::fabs(static_cast<float>(x) + 0.5f - half), py = std::fabs(static_cast<float>(y) + 0.5f - half);
            // Measures how far the pixel lies beyond an inner square of half side half - radius,
            // which is 6 for a 32 pixel box with radius 10. Along a straight edge one of the two
            // is 0, so the same formula covers edges and corners.
            float dx = std::max(px - (half - radius), 0.0f), dy = std::max(py - (half - radius), 0.0f);
            float d = std::sqrt(dx * dx + dy * dy) - radius;  // negative inside
            // Alpha falls from 1 to 0 over one pixel centred on the outline: d = -0.5 gives 1, 0
            // gives 0.5 and 0.5 gives 0. The colour stays white so that the image's colour can
            // tint it.
            tex->SetPixel(x, y, {1, 1, 1, Mathf::Clamp01(0.5f - d)});
        }
    tex->MarkChanged();
    auto sprite = Sprite::FromTexture(tex, "RoundedBox");
    // The border takes in the whole curve plus one pixel, so a sliced image keeps its corners
    // round at any size. For 32 and 10 it is 11 on each side, leaving 10 pixels in the middle to
    // stretch.
    sprite->border = {radius + 1, radius + 1, radius + 1, radius + 1};
    return sprite;
}

// A ring of 0 gives a solid disc; a positive value keeps only a band of that width inside the rim.
std::shared_ptr<Sprite> Disc(int size, float ring) {
    auto tex = Texture::Make(size, size, Color::clear());
    tex->name = "DemoDisc";
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            // Both edges fade over one pixel. For size 128 and ring 18, alpha is 0 at distance 46,
            // full from 47 to 63 and 0 again at 64.
            float outer = Mathf::Clamp01(r - d), inner = ring > 0 ? Mathf::Clamp01(d - (r - ring)) : 1.0f;
            tex->SetPixel(x, y, {1, 1, 1, outer * inner});
        }
    tex->MarkChanged();
    return Sprite::FromTexture(tex, "Disc");
}

// Colour varies only with y, so two columns are enough. Dividing by 63 makes row 0 exactly the
// bottom colour and row 63 exactly the top one.
std::shared_ptr<Sprite> VerticalGradient(Color bottom, Color top) {
    auto tex = Texture::Make(2, 64, bottom);
    tex->name = "DemoGradient";
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, Color::Lerp(bottom, top, static_cast<float>(y) / 63.0f));
    tex->MarkChanged();
    return Sprite::FromTexture(tex, "Gradient");
}

// Both anchors are the same point, so the size delta is the real size and the position is the
// pivot's offset from that point. With anchor and pivot {0, 1}, {20, -60} puts the top-left corner
// 20 right of and 60 below the parent's.
RectTransform* Place(Transform* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform* r = ui::CreateRect(name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

Text* Label(RectTransform* r, const std::string& text, float size, Color color, TextAnchor align = TextAnchor::MiddleLeft) {
    Text* t = r->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text lies over controls such as the button, and must not catch the pointer in their place.
    t->raycastTarget = false;
    return t;
}

Image* Fill(RectTransform* r, Color color, std::shared_ptr<Sprite> sprite = nullptr, Image::Type type = Image::Type::Simple) {
    Image* img = r->gameObject()->AddComponent<Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    img->type = type;
    return img;
}

// Each instance draws its own textures. The sprites are handed on as shared pointers, so a DemoArt
// can be a local variable of the function that builds the scene.
struct DemoArt {
    std::shared_ptr<Sprite> box = RoundedBox(32, 10);
    std::shared_ptr<Sprite> disc = Disc(128, 0);
    std::shared_ptr<Sprite> ring = Disc(128, 18);
};

const Color kInk{0.93f, 0.95f, 0.97f, 1};
const Color kMuted{0.62f, 0.72f, 0.80f, 1};
// Close to the #ffc84a written into the rich-text tags, which do not follow a change made here.
const Color kAccent{1.0f, 0.78f, 0.29f, 1};

// The panel: title, button and counter, slider and dial, and the eight language lines.
RectTransform* BuildPanel(Transform* parent, const DemoArt& art, Vec2 anchor, Vec2 pivot, Vec2 position) {
    // The controls hang from the top edge and the language list stands on the bottom one. The dial
    // ends 170 below the top and the list starts at 548 - 16 - 330 = 202, so a change in height
    // eats into a gap of 32.
    RectTransform* panel = Place(parent, "Demo Panel", anchor, pivot, position, {440, 548});
    Fill(panel, {0.07f, 0.12f, 0.18f, 0.88f}, art.box, Image::Type::Sliced);
    Transform* p = panel->transform();

    Label(Place(p, "Title", {0.5f, 1}, {0.5f, 1}, {0, -12}, {400, 36}),
          "<b>Tight Lines</b>  <i>interface</i> <color=#ffc84a>demo</color>", 26, kInk, TextAnchor::MiddleCenter);

    // A button that counts its clicks.
    RectTransform* button = Place(p, "Cast Button", {0, 1}, {0, 1}, {20, -60}, {150, 44});
    Image* buttonImage = Fill(button, {0.16f, 0.52f, 0.78f, 1}, art.box, Image::Type::Sliced);
    Button* cast = button->gameObject()->AddComponent<Button>();
    cast->targetGraphic = buttonImage;
    Label(Place(button->transform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 44}), "<b>Cast</b>", 20, kInk,
          TextAnchor::MiddleCenter);
    Text* counter = Label(Place(p, "Cast Count", {0, 1}, {0, 1}, {186, -60}, {230, 44}), "Casts: 0", 18, kMuted);
    // The count is shared with the click handler, which outlives this function.
    auto casts = std::make_shared<int>(0);
    cast->onClick.AddListener(counter, [counter, casts] { counter->text = "Casts: " + std::to_string(++*casts); });

    // A slider for the line tension, shown on a radial dial.
    Label(Place(p, "Tension Caption", {0, 1}, {0, 1}, {20, -116}, {200, 24}), "Line tension", 16, kMuted);
    RectTransform* bar = Place(p, "Tension Slider", {0, 1}, {0, 1}, {20, -146}, {250, 22});
    Fill(bar, {0.18f, 0.24f, 0.31f, 1}, art.box, Image::Type::Sliced);
    RectTransform* fillArea = ui::CreateRect("Fill Area", bar);
    fillArea->StretchToParent();
    RectTransform* fill = ui::CreateRect("Fill", fillArea);
    // With no extra size the fill covers exactly the part of the area that the slider gives it.
    fill->SetSizeDelta({0, 0});
    Fill(fill, {0.33f, 0.78f, 0.55f, 1}, art.box, Image::Type::Sliced);
    RectTransform* handleArea = ui::CreateRect("Handle Slide Area", bar);
    handleArea->StretchToParent();
    RectTransform* handle = ui::CreateRect("Handle", handleArea);
    // These are additions to the handle's anchored area: 6 more than the bar's height of 22 makes
    // it 28 high, matching the width of 28, so the disc stays round.
    handle->SetSizeDelta({28, 6});
    Image* handleImage = Fill(handle, kInk, art.disc);
    Slider* slider = bar->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->targetGraphic = handleImage;

    RectTransform* dialRect = Place(p, "Tension Dial", {1, 1}, {1, 1}, {-22, -60}, {110, 110});
    // The dim full ring is the track; the accent ring laid over it uses the same sprite, so the
    // two line up.
    Fill(dialRect, {0.18f, 0.24f, 0.31f, 1}, art.ring);
    RectTransform* dialFill = ui::CreateRect("Fill", dialRect);
    dialFill->StretchToParent();
    Image* dial = Fill(dialFill, kAccent, art.ring);
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = static_cast<int>(Image::Origin360::Top);
    dial->fillClockwise = true;
    Text* dialLabel = Label(Place(dialRect->transform(), "Value", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 40}), "", 22, kInk,
                            TextAnchor::MiddleCenter);
    auto show = [dial, dialLabel](float v) {
        dial->fillAmount = v;
        // Rounds instead of cutting off, so 0.996 reads 100% and not 99%.
        dialLabel->text = "<b>" + std::to_string(static_cast<int>(std::lround(v * 100))) + "%</b>";
    };
    slider->onValueChanged.AddListener(dial, show);
    // Set after the listener is attached, because this change is what first fills the dial and its
    // empty label, here with 65%.
    slider->SetValue(0.65f);

    // The eight languages, stacked by a layout group.
    RectTransform* list = Place(p, "Languages", {0.5f, 0}, {0.5f, 0}, {0, 16}, {400, 330});
    auto* stack = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 4;
    stack->padding = {12, 12, 10, 10};
    // Rows keep their preferred height instead of sharing out the spare space. Eight rows of 34
    // and seven gaps of 4 take 300 of the 330, and the rest is for the padding, so a ninth row
    // would not fit.
    stack->childForceExpandHeight = false;
    Fill(list, {0.04f, 0.08f, 0.12f, 0.7f}, art.box, Image::Type::Sliced);
    const char* lines[][2] = {
        {"EN", "Fishing \u2013 catch a bigger fish!"},
        {"PL", "W\u0119dkarstwo \u2013 z\u0142\u00F3w wi\u0119ksz\u0105 ryb\u0119!"},
        {"RU", "\u0420\u044B\u0431\u0430\u043B\u043A\u0430 \u2013 \u043F\u043E\u0439\u043C\u0430\u0439 \u0440\u044B\u0431\u0443 \u043F\u043E\u0431\u043E\u043B\u044C\u0448\u0435!"},
        {"ES", "Pesca \u2013 \u00A1atrapa un pez m\u00E1s grande!"},
        {"DE", "Angeln \u2013 fang einen gr\u00F6\u00DFeren Fisch!"},
        {"FR", "P\u00EAche \u2013 attrape un poisson plus gros\u00A0!"},
        {"IT", "Pesca \u2013 prendi un pesce pi\u00F9 grande!"},
        {"ZH", "\u9493\u9C7C \u2013 \u9493\u4E00\u6761\u66F4\u5927\u7684\u9C7C\uFF01"},
    };
    for (const auto& line : lines) {
        RectTransform* row = ui::CreateRect(line[0], list);
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(34);
        Label(row, std::string("<color=#ffc84a><b>") + line[0] + "</b></color>   " + line[1], 17, kInk);
    }
    return panel;
}

Canvas* MakeCanvas(Transform* parent, int sortingOrder) {
    GameObject* go = GameObject::Create("Canvas", parent);
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>();
    return canvas;
}

void BuildUIDemoScene() {
    DemoArt art;
    Canvas* canvas = MakeCanvas(nullptr, 0);
    Transform* root = canvas->transform();
    // Created before the panel and the list, so it is drawn behind them.
    RectTransform* backdrop = ui::CreateRect("Backdrop", root);
    backdrop->StretchToParent();
    Fill(backdrop, Color::white(), VerticalGradient({0.05f, 0.16f, 0.22f, 1}, {0.36f, 0.58f, 0.70f, 1}))->raycastTarget = false;

    BuildPanel(root, art, {0, 0.5f}, {0, 0.5f}, {24, 0});

    // A scroll list of catches, clipped by its viewport and scrolled part way down.
    RectTransform* view = Place(root, "Catch List", {1, 0.5f}, {1, 0.5f}, {-24, 0}, {380, 300});
    Fill(view, {0.07f, 0.12f, 0.18f, 0.88f}, art.box, Image::Type::Sliced);
    view->gameObject()->AddComponent<RectMask2D>();
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = ui::CreateRect("Content", view);
    // Stretched along the top edge with the pivot there, so the content matches the view's width
    // and grows downwards. Its height of 0 is replaced by the size fitter below.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* rows = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    rows->padding = {10, 10, 10, 10};
    rows->spacing = 6;
    rows->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    const char* fish[] = {"Carp", "Pike", "Perch", "Bream", "Tench", "Zander", "Roach", "Catfish", "Rudd", "Chub"};
    // The bound must equal the number of names above. The rows need 10 * 40 + 9 * 6 + 20 = 474 in
    // a view 300 high, so 174 is left to scroll.
    for (int i = 0; i < 10; ++i) {
        RectTransform* row = ui::CreateRect(fish[i], content);
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
        Fill(row, i % 2 ? Color{0.16f, 0.22f, 0.29f, 1} : Color{0.12f, 0.18f, 0.25f, 1}, art.box, Image::Type::Sliced);
        RectTransform* name = Place(row->transform(), "Name", {0, 0.5f}, {0, 0.5f}, {14, 0}, {200, 40});
        Label(name, fish[i], 18, kInk);
        RectTransform* weight = Place(row->transform(), "Weight", {1, 0.5f}, {1, 0.5f}, {-14, 0}, {120, 40});
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f kg", 0.35 + 0.61 * i);
        Label(weight, buf, 18, kAccent, TextAnchor::MiddleRight);
    }
    // The content has no height until its layout has run, and the scroll position is a fraction of
    // that height, so the layout is forced first.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // 1 is the top and 0 the bottom, so 0.7 scrolls 0.3 * 174, about 52, down from the top.
    scroll->SetVerticalNormalizedPosition(0.7f);
}

}  // namespace

void BuildRenderDemoUI(GameObject& sceneRoot) {
    DemoArt art;
    Canvas* canvas = MakeCanvas(sceneRoot.transform(), 0);
    RectTransform* panel = BuildPanel(canvas->transform(), art, {0, 0}, {0, 0}, {12, 12});
    // The pivot is the bottom-left corner, so the panel shrinks towards it and keeps its margin of
    // 12; 440 by 548 becomes about 352 by 438.
    panel->transform()->SetLocalScale({0.8f, 0.8f, 1});  // leave most of the lake in view
}

void RegisterUIDemoScene() { SceneManager::Register("UIDemo", -1, [] { BuildUIDemoScene(); }); }

/*
 * Builds the whole fishing screen in code and returns the pieces other code drives in a HudParts.
 * Small helpers place rectangles, pictures, labels and buttons, and BuildHud assembles them on a
 * main canvas and a nested one for what changes each frame. Panels that depend on the state of
 * play are built complete and then switched off. Badges, keep-net rows and the record pop-up are
 * returned as templates that build their content when instantiated, while the two tension bar
 * pop-ups are registered with Resources and so must be fetched by path.
 */
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/ButtonAddSubPanel.h"
#include "fishing/FishRecordPanel.h"
#include "fishing/NetFishItem.h"
#include "fishing/LineTensonBar.h"
#include "fishing/OriginJoystick.h"
#include "fishing/SteeringWheel.h"
#include "scenes/fishing/FishingMotions.h"
#include "scenes/fishing/FishingSceneParts.h"
#include "scenes/fishing/HudArt.h"
#include "ui/LocalizationUIText.h"

using namespace tl;

namespace {

const Color kPanel{0.08f, 0.12f, 0.16f, 0.72f};
const Color kButton{0.12f, 0.2f, 0.26f, 0.85f};
const Color kLight{0.95f, 0.96f, 0.92f, 1};

// Both anchors are the same point, so the size delta is the real size and the position is an
// offset from that point. Anchor {1, 0.5} with position {-64, 20}, for example, lies 64 units in
// from the right edge and 20 above the middle.
RectTransform* Box(Transform* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rt = ui::CreateRect(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The sprite may be null, as in the templates whose icon is set later. The image keeps its default
// raycast setting, so callers turn that off for pure decoration.
Image* Picture(Transform* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 anchor, Vec2 position,
               Vec2 size, Color color = Color::white()) {
    RectTransform* rt = Box(parent, name, anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize, Vec2 anchor,
            Vec2 position, Vec2 size, TextAnchor align = TextAnchor::MiddleCenter, Color color = kLight) {
    RectTransform* rt = Box(parent, name, anchor, position, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    // Text lies on top of its button and would otherwise take the pointer in place of the image
    // below it.
    t->raycastTarget = false;
    return t;
}

// A round button with a caption.
GameObject* RoundButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 position, float diameter, Color fill = kButton) {
    Image* img = Picture(parent, name, hudart::Disc(static_cast<int>(diameter), fill, {1, 1, 1, 0.5f}, 2.5f), anchor,
                         position, {diameter, diameter});
    img->gameObject()->AddComponent<Button>();
    // The child has to be called "Caption", because Localise looks it up by that name. The font
    // follows the diameter: 110 gives 26.4 and 62 gives 14.88.
    Label(img->transform(), "Caption", caption, diameter * 0.24f, {0.5f, 0.5f}, {0, 0}, {diameter, diameter * 0.5f});
    return img->gameObject();
}

// Works like RoundButton, including the "Caption" child that Localise needs, but with a
// rectangular plate and a fixed font size of 24.
GameObject* PlateButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 position, Vec2 size, Color fill) {
    Image* img = Picture(parent, name, hudart::Plate(static_cast<int>(size.x), static_cast<int>(size.y), fill, 14), anchor,
                         position, size);
    img->gameObject()->AddComponent<Button>();
    Label(img->transform(), "Caption", caption, 24, {0.5f, 0.5f}, {0, 0}, size);
    return img->gameObject();
}

// A tackle button with its fill ring.
// Lets the game-text table fill a caption in the player's language (the English stays when no table runs).
void Localise(GameObject* go, const char* key) {
    if (!go) return;
    // Takes either a label, which has the Text itself, or a button, whose Text is on the "Caption"
    // child. In the second case `go` moves to the child, so that the localisation component ends
    // up beside the Text it fills. An object with neither is left unchanged.
    Text* text = go->GetComponent<Text>();
    if (!text)
        if (Transform* caption = go->transform()->Find("Caption")) {
            go = caption->gameObject();
            text = go->GetComponent<Text>();
        }
    if (!text) return;
    go->AddComponent<LocalizationUIText>()->key = key;
    // Other languages run longer: let the caption shrink to fit its button.
    text->resizeTextForBestFit = true;
    // The designed size becomes the upper limit, so a caption can shrink but not grow. A tackle
    // button's 14.88 is cut to 14.
    text->resizeTextMaxSize = static_cast<int>(text->fontSize);
    // Keeps the minimum from exceeding the maximum when the designed font is smaller than 8.
    text->resizeTextMinSize = std::min(8, text->resizeTextMaxSize);
}

// Returns the ring's binder, which sits on the button object itself, so its gameObject() is the
// button. `button` is an optional output for callers that need the button directly; null is
// accepted.
BindCircleForImage* TackleButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 position,
                                 GameObject** button) {
    GameObject* b = RoundButton(parent, name, caption, {0, 1}, position, 62);
    // The ring is 76 across around a 62 button, so it reaches 7 units past the edge on each side.
    Image* ring = Picture(b->transform(), "Ring", hudart::Ring(76, 6, Color::white()), {0.5f, 0.5f}, {0, 0}, {76, 76});
    ring->raycastTarget = false;
    auto* bind = b->AddComponent<BindCircleForImage>();
    bind->CircleImage = ring;
    if (button) *button = b;
    return bind;
}

// The badge templates: a disc over the button's corner with the item's icon and, for losses, a count.
std::shared_ptr<Prefab> BadgeTemplate(const std::string& name, Color fill, bool withCount) {
    // The captures are by value because the lambda runs when a badge is made, after this function
    // has returned.
    return std::make_shared<Prefab>(Prefab{name, [fill, withCount](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->SetSizeDelta({56, 56});
        rt->SetAnchoredPosition({34, 34});
        auto* bg = root.AddComponent<Image>();
        bg->sprite = hudart::Disc(56, fill, kLight, 2);
        bg->raycastTarget = false;
        auto* badge = root.AddComponent<ButtonAddSubPanel>();
        Image* icon = Picture(root.transform(), "Icon", nullptr, {0.5f, 0.5f}, {0, 6}, {30, 30}, {1, 1, 1, 0.9f});
        icon->raycastTarget = false;
        badge->itemImage = icon;
        // Without a count, no label is created and itemCountText is not assigned, so code using
        // the badge has to allow for that.
        if (withCount) badge->itemCountText = Label(root.transform(), "Count", "-1", 20, {0.5f, 0.5f}, {0, -12}, {56, 26});
        root.AddComponent<TimedRemove>()->seconds = 4.0f;
    }});
}

// The pop-ups of the tension bar: a plate with a message that goes by itself.
std::shared_ptr<Prefab> PopupTemplate(const std::string& name, const std::string& message, const std::string& key) {
    // The message and key are copied into the lambda, since the parameters are gone by the time a
    // pop-up is built.
    return std::make_shared<Prefab>(Prefab{name, [message, key](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->SetSizeDelta({460, 70});
        auto* bg = root.AddComponent<Image>();
        bg->sprite = hudart::Plate(460, 70, {0.45f, 0.1f, 0.08f, 0.85f}, 16);
        bg->raycastTarget = false;
        Text* text = Label(root.transform(), "Message", message, 30, {0.5f, 0.5f}, {0, 0}, {460, 70});
        Localise(text->gameObject(), key.c_str());
        root.AddComponent<TimedRemove>()->seconds = 2.5f;
    }});
}

// One row of the keep-net list: picture, name, weight and the control that lets the fish go.
std::shared_ptr<Prefab> NetRowTemplate() {
    return std::make_shared<Prefab>(Prefab{"NetFishItem", [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->SetSizeDelta({360, 52});
        auto* bg = root.AddComponent<Image>();
        bg->sprite = hudart::Plate(360, 52, kButton, 10);
        bg->raycastTarget = false;
        auto* item = root.AddComponent<NetFishItem>();
        // The columns are laid out by hand in the 360 wide row: icon 6 to 50, name 56 to 192,
        // weight 194 to 270, button 276 to 356. Widening one means moving its neighbours.
        item->fishImage = Picture(root.transform(), "Icon", nullptr, {0, 0.5f}, {28, 0}, {44, 44});
        item->fishImage->raycastTarget = false;
        item->fishName = Label(root.transform(), "Name", "", 20, {0, 0.5f}, {124, 0}, {136, 44}, TextAnchor::MiddleLeft);
        item->fishWeight = Label(root.transform(), "Weight", "", 20, {0, 0.5f}, {232, 0}, {76, 44});
        GameObject* release = PlateButton(root.transform(), "Release", "Let go", {1, 0.5f}, {-44, 0}, {80, 40},
                                          {0.2f, 0.3f, 0.5f, 0.95f});
        Localise(release, "LET_GO");
        // The click handler keeps a Ref instead of the raw pointer and tests it on each click, so
        // a click after the row has gone does nothing.
        Ref<NetFishItem> row(item);
        release->GetComponent<Button>()->onClick.AddListener(release, [row] { if (row) row->RemoveFishBtn(); });
    }});
}

// The record pop-up: the fish, what was reached and the coin prize.
std::shared_ptr<Prefab> RecordTemplate() {
    return std::make_shared<Prefab>(Prefab{"FishRecordPanel", [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->SetSizeDelta({460, 300});
        auto* bg = root.AddComponent<Image>();
        bg->sprite = hudart::Plate(460, 300, kPanel, 18);
        auto* panel = root.AddComponent<FishRecordPanel>();
        panel->mainText = Label(root.transform(), "Main", "", 30, {0.5f, 1}, {0, -36}, {440, 44});
        panel->fishImage = Picture(root.transform(), "Fish", nullptr, {0.5f, 0.5f}, {0, 20}, {110, 110});
        panel->fishText = Label(root.transform(), "FishText", "", 24, {0.5f, 0}, {0, 80}, {440, 36});
        // The prize text hangs under a box of its own, so switching off coinsPrize hides the whole
        // prize and leaves the rest of the panel showing.
        RectTransform* prize = Box(root.transform(), "CoinsPrize", {0.5f, 0}, {0, 34}, {200, 40});
        panel->coinsPrize = prize->gameObject();
        panel->prizeText = Label(prize->transform(), "Prize", "", 26, {0.5f, 0.5f}, {0, 0}, {200, 40});
    }});
}

}  // namespace

HudParts BuildHud() {
    HudParts h;
    Canvas* canvas = ui::CreateCanvas("Canvas", 10);
    auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // A match of 1 scales by height alone: the canvas is 720 units high on each screen and its
    // width varies. At 2400 x 1080 the scale is 1.5 and the width 1600 units, which is why
    // controls are anchored to edges and not placed from one corner.
    scaler->matchWidthOrHeight = 1.0f;
    Transform* root = canvas->transform();
    h.canvas = canvas->gameObject();
    // What changes every frame (joystick, crank, distance, tension) draws from a canvas of its own, so the
    // rest of the screen is not rebuilt with it.
    RectTransform* liveRect = ui::CreateRect("LiveCanvas", root);
    liveRect->StretchToParent();
    auto* liveCanvas = liveRect->gameObject()->AddComponent<Canvas>();
    // A nested canvas takes its parent's sorting unless it overrides it. With 11 against the
    // parent's 10, the live controls draw above the rest.
    liveCanvas->overrideSorting = true;
    liveCanvas->sortingOrder = 11;
    Transform* live = liveRect->transform();

    // The joystick (right by default; the player's side setting moves it) and its ring.
    Image* knob = Picture(live, "Joystick", hudart::Disc(96, {0.9f, 0.92f, 0.95f, 0.75f}, {1, 1, 1, 0.9f}, 3), {1, 0},
                          {-150, 150}, {96, 96});
    Image* ring = Picture(knob->transform(), "JoystickRing", hudart::Ring(224, 5, {1, 1, 1, 0.55f}), {0.5f, 0.5f}, {0, 0},
                          {224, 224});
    ring->transform()->SetAsFirstSibling();
    h.joystick = knob->gameObject()->AddComponent<OriginJoystick>();
    h.joystick->joystickZone = 90;
    h.joystick->JoystickZoneType = JoystickType::circle;
    h.joystick->background = ring->transform();

    // The reel panel, shown while the tackle is out: the crank and the drag.
    RectTransform* reelPanel = ui::CreateRect("ReelPanel", live);
    reelPanel->StretchToParent();
    h.reelPanel = reelPanel->gameObject();
    Image* crank = Picture(reelPanel->transform(), "Crank", hudart::Crank(210), {0, 0}, {150, 150}, {210, 210});
    crank->gameObject()->AddComponent<CanvasGroup>();
    // The wheel component lives on an object under the main canvas, not under the reel panel, so
    // it stays active while the panel and its crank picture are hidden.
    GameObject* wheelObject = GameObject::Create("ReelCrank", root);
    h.wheel = wheelObject->AddComponent<SteeringWheel>();
    h.wheel->steeringWheel = crank;

    Image* dragBack = Picture(reelPanel->transform(), "Drag", hudart::Plate(220, 26, {0.1f, 0.1f, 0.1f, 0.7f}, 12),
                              {0.5f, 0}, {0, 64}, {220, 26});
    Image* fill = Picture(dragBack->transform(), "Fill", hudart::Plate(220, 26, {0.95f, 0.6f, 0.15f, 0.9f}, 12), {0, 0},
                          {0, 0}, {0, 0});
    // Box made this a point of no size. Stretched anchors with a zero size delta make it cover its
    // parent, which the slider needs in order to position the fill; the handle area below gets the
    // same treatment.
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    fill->rectTransform()->SetSizeDelta({0, 0});
    // Pointer events pass through the fill to the back plate, the object that carries the slider.
    fill->raycastTarget = false;
    RectTransform* handleArea = Box(dragBack->transform(), "HandleArea", {0, 0}, {0, 0}, {0, 0});
    handleArea->SetAnchors({0, 0}, {1, 1});
    handleArea->SetSizeDelta({0, 0});
    Image* handle = Picture(handleArea->transform(), "Handle", hudart::Disc(36, kLight, {0.2f, 0.2f, 0.2f, 1}, 2), {0, 0},
                            {0, 0}, {36, 36});
    auto* slider = dragBack->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    // The range is set before the value, so that 0.8 is taken against 0 to 1 and not against
    // whatever range the slider had.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValue(0.8f);
    h.dragSlider = slider;
    Localise(Label(dragBack->transform(), "DragLabel", "Drag", 18, {0.5f, 1}, {0, 16}, {220, 24})->gameObject(),
             "DRAG_SETTING");
    reelPanel->gameObject()->SetActive(false);  // shown while the tackle is out

    // Cast button (placed over the target by the controller), distance and tension.
    h.throwButton = RoundButton(live, "ThrowButton", "Cast", {0, 0}, {0, 0}, 110, {0.15f, 0.45f, 0.2f, 0.85f});
    Localise(h.throwButton, "CAST");
    h.throwButton->SetActive(false);
    Image* distancePlate = Picture(live, "DistancePlate", hudart::Plate(220, 44, kPanel, 12), {0.5f, 1}, {0, -36}, {220, 44});
    h.distance = Label(distancePlate->transform(), "Distance", "0.00 m", 28, {0.5f, 0.5f}, {0, 0}, {220, 44});
    Image* bar = Picture(live, "LineTensonBar", hudart::TensionFrame(1), {0.5f, 1}, {0, -92}, {420, 44});
    h.tensionBar = bar->gameObject()->AddComponent<LineTensonBar>();
    // Frames are stored in level order starting at 1, so index 0 holds level 1 and index 9 holds
    // level 10. The bar's first picture above is level 1 as well.
    for (int level = 1; level <= 10; ++level) h.tensionBar->frames.push_back(hudart::TensionFrame(level));

    // An empty rectangle with no graphic of its own, 72% of the way up the screen: 518.4 of the
    // 720 units.
    RectTransform* info = Box(root, "InfoBox", {0.5f, 0.72f}, {0, 0}, {10, 10});
    h.infoBox = info->gameObject();

    // Tackle buttons with their rings, and the keep net.
    h.lineRing = TackleButton(root, "LineButton", "Line", {54, -58}, nullptr);
    h.hookRing = TackleButton(root, "HookButton", "Hook", {54, -142}, nullptr);
    h.floatRing = TackleButton(root, "FloatButton", "Float", {54, -226}, &h.floatButton);
    h.baitRing = TackleButton(root, "BaitButton", "Bait", {54, -310}, &h.baitButton);
    GameObject* netButton = nullptr;
    // The net's ring starts at zero and its binder is not kept in `h`; just the button is.
    TackleButton(root, "FishNetButton", "Net", {54, -394}, &netButton)->value = 0.0f;
    h.netButton = netButton;
    // The binder's object is the button, so Localise finds the "Caption" child through it.
    Localise(h.lineRing->gameObject(), "TACKLE_LINE");
    Localise(h.hookRing->gameObject(), "TACKLE_HOOK");
    Localise(h.floatRing->gameObject(), "TACKLE_FLOAT");
    Localise(h.baitRing->gameObject(), "TACKLE_BAIT");
    Localise(netButton, "TACKLE_NET");
    h.cutLineButton = RoundButton(root, "CutLineButton", "Cut", {1, 0.5f}, {-64, 20}, 74, {0.5f, 0.15f, 0.12f, 0.85f});
    Localise(h.cutLineButton, "CUT_LINE");
    h.cutLineButton->SetActive(false);

    // The catch panel.
    Image* panel = Picture(root, "FishInfo", hudart::Plate(460, 250, kPanel, 18), {0.5f, 1}, {0, -200}, {460, 250});
    // These three labels start empty and are not stored in `h`. Code that fills them has to reach
    // them through the catch panel, so their names matter.
    Label(panel->transform(), "Name", "", 34, {0.5f, 1}, {0, -40}, {440, 46});
    Label(panel->transform(), "Weight", "", 28, {0.5f, 1}, {0, -88}, {440, 40});
    Label(panel->transform(), "Info", "", 16, {0.5f, 1}, {0, -130}, {440, 40});
    // Two 170 wide plates centred 100 either side of the middle leave a gap of 30 between them.
    h.keepButton = PlateButton(panel->transform(), "Keep", "Keep", {0.5f, 0}, {-100, 44}, {170, 56}, {0.15f, 0.45f, 0.2f, 0.95f});
    h.releaseButton = PlateButton(panel->transform(), "Release", "Release", {0.5f, 0}, {100, 44}, {170, 56}, {0.2f, 0.3f, 0.5f, 0.95f});
    Localise(h.keepButton, "KEEP");
    Localise(h.releaseButton, "RELEASE");
    panel->gameObject()->SetActive(false);
    h.catchPanel = panel->gameObject();

    // The keep-net list, right of the catch panel so that both can be used at once: rows stacked from
    // the top, and a close control.
    Image* netPanel = Picture(root, "FishNetPanel", hudart::Plate(380, 440, kPanel, 18), {1, 0.5f}, {-210, 70}, {380, 440});
    Localise(Label(netPanel->transform(), "Title", "Keep net", 28, {0.5f, 1}, {0, -30}, {300, 40})->gameObject(), "KEEP_NET");
    // Spans 60 to 400 below the panel's top, clear of the title, which ends at 50. Five rows of 52
    // with gaps of 6 take 284 of the 340 units.
    RectTransform* rows = Box(netPanel->transform(), "Content", {0.5f, 1}, {0, -230}, {360, 340});
    auto* layout = rows->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->spacing = 6;
    // The layout places the rows but leaves their height alone, so each keeps the 52 units set by
    // its template instead of being stretched to fill the list.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    h.netRows = rows->gameObject();
    h.netCloseButton = RoundButton(netPanel->transform(), "Close", "X", {1, 1}, {-30, -30}, 44, {0.5f, 0.15f, 0.12f, 0.9f});
    netPanel->gameObject()->SetActive(false);
    h.netPanel = netPanel->gameObject();
    h.netRowTemplate = NetRowTemplate();
    h.recordTemplate = RecordTemplate();

    // Frames of the float and lure views (square, top right).
    const auto& s = Engine::Current().settings;
    // Falls back to 16:9 when no screen height is set, which also avoids dividing by zero.
    const float aspect = s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : 16.0f / 9.0f;
    // Position and size are fractions of the screen. Dividing the width by the aspect makes the
    // view square in pixels: at 1920 x 1080 the width is 0.1406 * 1920 = 270 and the height 0.25 *
    // 1080 = 270. The aspect is read once here, so a later change of screen shape does not alter
    // the rectangle.
    h.floatView = {0.81f, 0.64f, 0.25f / aspect, 0.25f};
    auto frame = [&](const char* name) {
        RectTransform* rt = ui::CreateRect(name, root);
        // Uses the view's fractions directly as anchors, so frame and view stay aligned at any
        // canvas scale. The size delta of 6 then makes the frame 6 units larger than the view in
        // each direction.
        rt->SetAnchors({h.floatView.x, h.floatView.y}, {h.floatView.x + h.floatView.width, h.floatView.y + h.floatView.height});
        rt->SetSizeDelta({6, 6});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->sprite = hudart::Frame(128, 128, 3);
        img->type = Image::Type::Sliced;
        // The border is wider than the frame's 3 pixel line, so slicing keeps the line's thickness
        // and stretches just the plain middle.
        img->sprite->border = {4, 4, 4, 4};
        img->raycastTarget = false;
        rt->gameObject()->SetActive(false);
        return rt->gameObject();
    };
    // Both frames use the floatView rectangle, so the float and lure views share one place on the
    // screen. Both start hidden.
    h.floatFrame = frame("FloatViewFrame");
    h.lureFrame = frame("LureViewFrame");

    Text* keys = Label(root, "Keys",
          "W/S A/D: walk, turn, aim the rod   Click water + Enter: cast   Space: strike   R or wheel: reel   "
          "+/-: drag   X: cut line   K/L: keep/release   B/F: next bait/float",
          14, {0.5f, 0}, {0, 16}, {1200, 24}, TextAnchor::MiddleCenter, {1, 1, 1, 0.75f});
    // The English line above stays in place when no text table fills it, so a changed key binding
    // has to be updated there and under this key.
    Localise(keys->gameObject(), "FISHING_KEYS_HELP");

    h.lostItemBadge = BadgeTemplate("LostItemBadge", {0.75f, 0.15f, 0.12f, 0.95f}, true);
    h.keptFishBadge = BadgeTemplate("KeptFishBadge", {0.15f, 0.55f, 0.25f, 0.95f}, false);
    // These paths are what a loader has to ask for. The pop-ups are not part of `h`, so renaming a
    // path here means renaming it at its users.
    Resources::AddPrefab("UI/FishEscaped", *PopupTemplate("FishEscaped", "The fish got away!", "INFO_FISH_ESCAPED"));
    Resources::AddPrefab("UI/LineBroken", *PopupTemplate("LineBroken", "The line broke!", "INFO_LINE_BROKEN"));
    return h;
}

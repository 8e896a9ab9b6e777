/*
 * Draws the video placeholder with the engine's own UI objects. The object tree is built on the
 * first Show and afterwards only switched on and off. A click on Skip does nothing here but call
 * onSkip_; the cover goes away when Hide is called.
 */
#include "engine/publisher/DesktopVideoOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace tl {

namespace {

// Both anchors and the pivot are set to one point, so the size delta is the real size and the
// position is an offset from that point. With {0.5, 0.5} and {0, 110}, the centre of the box lies
// 110 units from the parent's centre.
RectTransform* Place(Transform* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(RectTransform* rt, const std::string& text, float size) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the caption from catching the click meant for the button beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

DesktopVideoOverlay::DesktopVideoOverlay(std::function<void()> onSkip) : onSkip_(std::move(onSkip)) {}

DesktopVideoOverlay::~DesktopVideoOverlay() {
    if (skip_) skip_->onClick.RemoveAllListeners();  // the cover may outlive this view until the frame ends
    // Without a current engine, as may happen at shutdown, the object is not destroyed from here.
    if (root_ && Engine::TryCurrent()) Object::Destroy(root_.get());
}

void DesktopVideoOverlay::Build() {
    auto* root = GameObject::Create("PublisherVideoPlaceholder");
    Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10000;  // above every game canvas
    root->AddComponent<CanvasScaler>();  // 1024 x 576, by orientation

    auto* cover = GameObject::Create("Cover", root->transform())->AddComponent<RectTransform>();
    cover->StretchToParent();
    cover->gameObject()->AddComponent<Image>()->color = Color{0.02f, 0.03f, 0.05f, 0.92f};  // blocks the game's input

    Label(Place(root->transform(), "Title", {0.5f, 0.5f}, {0, 110}, {900, 60}), kTitle, 34);
    reward_ = Label(Place(root->transform(), "Reward", {0.5f, 0.5f}, {0, 50}, {900, 40}), "", 22);
    countdown_ = Label(Place(root->transform(), "Countdown", {0.5f, 0.5f}, {0, -10}, {900, 50}), "", 28);

    auto* skipRect = Place(root->transform(), "Skip", {0.5f, 0.5f}, {0, -100}, {200, 56});
    auto* background = skipRect->gameObject()->AddComponent<Image>();
    background->color = Color{0.75f, 0.3f, 0.25f, 1};
    auto* skip = skipRect->gameObject()->AddComponent<Button>();
    skip->targetGraphic = background;
    // The listener captures this, which is why the destructor has to remove it before the view is
    // gone.
    skip->onClick.AddListener([this] {
        if (onSkip_) onSkip_();
    });
    auto* label = GameObject::Create("Text", skipRect->transform())->AddComponent<RectTransform>();
    label->StretchToParent();
    Label(label, "Skip", 24);
    skip_ = skip;
    root_ = root;
}

// The texts are set before the root is activated, so the previous video's tag and seconds do not
// appear again.
void DesktopVideoOverlay::Show(std::string_view rewardTag, int secondsLeft) {
    if (!root_) Build();
    reward_->text = "Reward: " + std::string(rewardTag);
    SetSecondsLeft(secondsLeft);
    root_->SetActive(true);
}

void DesktopVideoOverlay::SetSecondsLeft(int secondsLeft) {
    // Does nothing before the first Show, when no countdown label has been built.
    if (countdown_) countdown_->text = "The reward comes in " + std::to_string(secondsLeft) + " s";
}

void DesktopVideoOverlay::Hide() {
    if (root_) root_->SetActive(false);
}

GameObject* DesktopVideoOverlay::root() const { return root_.get(); }
Button* DesktopVideoOverlay::skipButton() const { return skip_.get(); }

std::string DesktopVideoOverlay::countdownText() const { return countdown_ ? countdown_->text : std::string(); }

}  // namespace tl

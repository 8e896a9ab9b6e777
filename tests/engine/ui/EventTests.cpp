// Pointer events: who gets them (topmost, enabled, not blocked), in what order, and for which pointer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"

namespace tl::testing {
namespace {

using ::testing::ElementsAre;

struct Events : ::testing::Test {
    TestWorld world;
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        canvas = PixelCanvas();
        root = canvas->transform();
    }
    EventRecorder* Recorder(Image* img) {
        auto* r = img->gameObject()->AddComponent<EventRecorder>();
        r->log = &log;
        return r;
    }
    void Touch(int finger, Vec2 p, TouchPhase phase) { world.engine().input.SetTouch(finger, p, phase); }
};

TEST_F(Events, ClickReachesOnlyTheTopmostButton) {
    int below = 0, above = 0;
    MakeButton("Below", root, {100, 100, 200, 100}, &below);
    MakeButton("Above", root, {150, 120, 200, 100}, &above);  // later sibling: drawn on top
    world.Click({200, 150});  // inside both
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    world.Click({110, 110});  // only the lower one is here
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // A plain image on top blocks; made transparent to input it lets the click through.
    Image* cover = MakeImage("Cover", root, {0, 0, 600, 600}, Color::clear());
    world.Click({110, 110});
    EXPECT_EQ(below, 1);
    cover->raycastTarget = false;
    world.Click({110, 110});
    EXPECT_EQ(below, 2);

    // Sibling order is draw order: raised to the top, the lower button wins the overlap.
    int sortedBelow = below;
    GameObject::Find("Below")->transform()->SetAsLastSibling();
    world.Click({200, 150});
    EXPECT_EQ(below, sortedBelow + 1);
    EXPECT_EQ(above, 1);
}

TEST_F(Events, DisabledOrInactiveButtonsGetNothing) {
    int under = 0, clicks = 0;
    MakeButton("Under", root, {100, 100, 100, 100}, &under);
    Button* b = MakeButton("Button", root, {100, 100, 100, 100}, &clicks);

    b->interactable = false;
    world.Click({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under, 0);  // a disabled button still covers what is under it
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    world.Step(10);  // the tint fades on real time
    EXPECT_EQ(b->graphic()->tintColor(), b->colors.disabledColor);

    b->interactable = true;
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    world.Click({150, 150});
    EXPECT_EQ(clicks, 0);

    group->interactable = true;
    world.Click({150, 150});
    EXPECT_EQ(clicks, 1);

    b->gameObject()->SetActive(false);  // an inactive object is not hit at all
    world.Click({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(Events, PressTintsAndHoverHighlights) {
    int clicks = 0;
    Button* b = MakeButton("Button", root, {0, 0, 100, 100}, &clicks);
    b->colors.fadeDuration = 0;
    world.PointerMove({50, 50});
    world.Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(b->graphic()->tintColor(), b->colors.highlightedColor);
    world.PointerDown({50, 50});
    world.Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(b->graphic()->tintColor(), b->colors.pressedColor);
    world.PointerUp({500, 500});  // released elsewhere: no click
    world.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_TRUE(b->graphic()->color == Color::white());  // the tint never touches the colour itself
}

TEST_F(Events, DragFromOneElementDropsOnAnother) {
    Image* src = MakeImage("Source", root, {100, 100, 50, 50});
    Image* dst = MakeImage("Target", root, {400, 100, 50, 50});
    Recorder(src);
    Recorder(dst);
    world.PointerMove({125, 125});
    world.Step();
    world.PointerDown({125, 125});
    world.Step();
    world.PointerMove({130, 125});  // under the drag threshold
    world.Step();
    world.PointerMove({250, 125});
    world.Step();
    world.PointerMove({425, 125});
    world.Step();
    world.PointerUp({425, 125});
    world.Step();
    // The pointer leaves the source before the drag begins (moves are handled before drags), and the drop
    // lands before the drag ends.
    EXPECT_THAT(log, ElementsAre("Source:enter", "Source:down", "Source:exit", "Source:beginDrag", "Source:drag",
                                 "Target:enter", "Source:drag", "Source:up", "Target:drop<-Source",
                                 "Source:endDrag"));
    const auto& drags = src->GetComponent<EventRecorder>()->dragPositions;
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1], Vec2(425, 125));
}

TEST_F(Events, ClickEventsBubbleToTheNearestHandler) {
    int clicks = 0;
    Button* b = MakeButton("Button", root, {0, 0, 200, 100}, &clicks);
    Image* icon = MakeImage("Icon", b->transform(), {10, 10, 30, 30});
    Recorder(icon);  // takes down/up/click itself, so the button above it never sees them
    world.Click({20, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "Icon:click"), log.end());

    Object::Destroy(icon->GetComponent<EventRecorder>());
    world.Step();
    world.Click({20, 20});  // the plain icon hands the click up to its button
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, TransparentGroupStillBlocksUnlessItStopsBlocking) {
    int clicks = 0;
    MakeButton("Button", root, {100, 100, 100, 100}, &clicks);
    Image* shield = MakeImage("Shield", root, {0, 0, 400, 400});
    auto* group = shield->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    world.Click({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.engine().Global<EventSystem>().IsPointerOverGameObject());
    group->blocksRaycasts = false;
    world.Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, TwoFingersDragTwoSlidersAtOnce) {
    Slider* left = MakeSlider("Left", root, {100, 100, 200, 40});
    Slider* right = MakeSlider("Right", root, {600, 100, 200, 40});
    std::vector<float> leftValues, rightValues;
    left->onValueChanged.AddListener([&](float v) { leftValues.push_back(v); });
    right->onValueChanged.AddListener([&](float v) { rightValues.push_back(v); });

    Touch(0, {150, 120}, TouchPhase::Began);  // a quarter along the left slider
    Touch(1, {750, 120}, TouchPhase::Began);  // three quarters along the right one
    world.Step();
    EXPECT_NEAR(left->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(right->value(), 0.75f, 1e-4f);

    Touch(0, {250, 500}, TouchPhase::Moved);  // dragged far off the slider: the value follows along x
    Touch(1, {620, 110}, TouchPhase::Moved);
    world.Step();
    EXPECT_NEAR(left->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(right->value(), 0.1f, 1e-4f);

    Touch(0, {250, 500}, TouchPhase::Ended);
    Touch(1, {900, 110}, TouchPhase::Moved);
    world.Step();
    EXPECT_NEAR(left->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(right->value(), 1.0f, 1e-4f);
    Touch(1, {900, 110}, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(leftValues.size(), 2u);
    EXPECT_EQ(rightValues.size(), 3u);
    EXPECT_FALSE(world.engine().Global<EventSystem>().IsPointerOverGameObject(1));

    // The handle and the fill follow the value.
    EXPECT_NEAR(right->handleRect()->anchorMin().x, 1.0f, 1e-5f);
    EXPECT_NEAR(left->fillRect()->anchorMax().x, 0.75f, 1e-5f);
}

TEST_F(Events, SliderStepsToWholeNumbersAndHonoursDirection) {
    Slider* s = MakeSlider("S", root, {0, 0, 100, 20});
    s->SetMinValue(0);
    s->SetMaxValue(4);
    s->SetWholeNumbers(true);
    s->SetDirection(Slider::Direction::RightToLeft);
    world.Click({60, 10});  // 60% from the left is 40% from the right: 1.6 rounds to 2
    EXPECT_EQ(s->value(), 2.0f);
    EXPECT_NEAR(s->fillRect()->anchorMin().x, 0.5f, 1e-5f);
    s->SetValue(10);
    EXPECT_EQ(s->value(), 4.0f);
}

TEST_F(Events, TogglesFlipAndAGroupKeepsOneOn) {
    auto makeToggle = [&](const char* name, Rect r) {
        Image* bg = MakeImage(name, root, r);
        Image* check = MakeImage("Check", bg->transform(), {5, 5, 10, 10});
        Toggle* t = bg->gameObject()->AddComponent<Toggle>();
        t->graphic = check;
        return t;
    };
    Toggle* a = makeToggle("A", {0, 0, 40, 40});
    Toggle* b = makeToggle("B", {100, 0, 40, 40});
    std::vector<bool> aChanges;
    a->onValueChanged.AddListener([&](bool on) { aChanges.push_back(on); });
    world.Click({20, 20});
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(a->graphic->tintColor().a, 0.0f);  // the check mark hides
    world.Click({20, 20});
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(aChanges, (std::vector<bool>{false, true}));

    auto* group = GameObject::Create("Group", root)->AddComponent<ToggleGroup>();
    a->SetGroup(group);
    b->SetGroup(group);  // both on: joining turns the others off
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    world.Click({120, 20});  // the only one on cannot be switched off
    EXPECT_TRUE(b->isOn());
    world.Click({20, 20});
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});
    group->allowSwitchOff = true;
    world.Click({20, 20});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Events, ScrollViewDragsWheelsAndClamps) {
    Image* view = MakeImage("View", root, {100, 100, 200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    // A button inside does not keep the drag from the scroll view.
    int clicks = 0;
    MakeButton("Row", content->transform(), {0, 900, 200, 100}, &clicks);
    auto* trigger = GameObject::Find("Row")->AddComponent<EventTrigger>();
    int triggerClicks = 0;
    trigger->onPointerClick = [&](PointerEventData&) { ++triggerClicks; };

    world.PointerDown({200, 250});
    world.Step();
    world.PointerMove({200, 300});
    world.Step();
    world.PointerMove({200, 400});
    world.Step();
    world.PointerUp({200, 400});
    world.Step();
    // The drag counts from where it began (past the threshold), so the first 50 pixels are not scrolled.
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(triggerClicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / 800.0f, 1e-4f);

    world.engine().input.AddScroll({0, -3});  // three notches down: 60 units further
    world.PointerMove({200, 200});
    world.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 160, 1e-3f);
    world.engine().input.AddScroll({0, 100});  // far up: clamped at the top
    world.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    scroll->SetVerticalNormalizedPosition(0);  // the bottom
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-2f);
}

TEST_F(Events, ElasticScrollSpringsBackAfterRelease) {
    Image* view = MakeImage("View", root, {0, 0, 200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 400});
    scroll->content = content;
    world.PointerDown({100, 100});
    world.Step();
    world.PointerMove({100, 90});  // the drag begins here
    world.Step();
    world.PointerMove({100, 40});  // pulled down past the top
    world.Step();
    float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -50);  // rubber band: less than the pointer moved
    world.PointerUp({100, 40});
    world.StepSeconds(2);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace tl::testing

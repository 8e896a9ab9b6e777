/*
 * Tests how panels are shown, hidden and destroyed through UIManager, using templates registered
 * in code instead of authored ones. ShowPanel builds a panel from the template that carries its
 * type's name, or returns the live copy. HidePanel fades it out and then destroys it, so the next
 * show builds a new one. The templates must be registered before the first show, and time moves
 * only when the world is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "ui/BasePanel.h"
#include "ui/ButtonAnime.h"
#include "ui/UIManager.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// Counts the calls made by the manager and still runs the base show animation. kPanelName must
// match the template registered as "UI/" plus that name, because the manager finds the template
// through it.
struct TestPanel : BasePanel {
    static constexpr std::string_view kPanelName = "TestPanel";
    int inits = 0;
    int shows = 0;
    void Init() override { ++inits; }
    void ShowPanel() override {
        ++shows;
        BasePanel::ShowPanel();
    }
};

// The canvas and a panel template: root with the panel, first child the dialog body with one button.
void RegisterTemplates(bool authoredGroups) {
    Resources::AddPrefab("UI/Canvas", Prefab{"Canvas", [](GameObject& root) {
                                                 root.AddComponent<RectTransform>();
                                                 root.AddComponent<Canvas>();
                                                 root.AddComponent<CanvasScaler>();
                                             }});
    // authoredGroups decides whether the root already has a CanvasGroup. The panel has to work
    // either way, adding the group when it is absent and reusing it when present.
    Resources::AddPrefab("UI/TestPanel", Prefab{"TestPanel", [authoredGroups](GameObject& root) {
                                                    root.AddComponent<RectTransform>();
                                                    if (authoredGroups) root.AddComponent<CanvasGroup>();
                                                    auto* body = GameObject::Create("Body", root.transform());
                                                    body->AddComponent<RectTransform>();
                                                    auto* button = GameObject::Create("Ok", body->transform());
                                                    button->AddComponent<RectTransform>();
                                                    auto* panel = root.AddComponent<TestPanel>();
                                                    // The pop-in animation works on this list, so the
                                                    // button must be in it to receive its ButtonAnime.
                                                    panel->buttons.push_back(button);
                                                }});
}

class PanelTest : public ::testing::TestWithParam<bool> {
protected:
    PanelTest() : world(1, 0.05f) { RegisterTemplates(GetParam()); }
    TestWorld world;
};

TEST_P(PanelTest, OneCopyPerTypeShownOnce) {
    auto& ui = UIManager::Instance();
    TestPanel* a = ui.ShowPanel<TestPanel>();
    ASSERT_NE(a, nullptr);
    TestPanel* b = ui.ShowPanel<TestPanel>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->shows, 1) << "a live panel is not shown again";
    EXPECT_EQ(GameObject::FindObjectsOfType<TestPanel>().size(), 1u);
    EXPECT_EQ(a->transform()->parent(), ui.canvasTrans.get());
    // Both opacity controls exist, whether or not the template had them, and fade in over 0.3 s.
    ASSERT_TRUE(a->panelCanvasGroup);
    ASSERT_TRUE(a->canvasGroup);
    // Exactly one group on the root means an authored one was reused and not doubled.
    EXPECT_EQ(a->gameObject()->GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_EQ(a->panelCanvasGroup->alpha, 0.0f);
    world.Step();
    // Init has run only after a step, not inside ShowPanel, so a caller cannot count on it right
    // after showing.
    EXPECT_EQ(a->inits, 1);
    world.StepSeconds(0.35f);
    EXPECT_NEAR(a->panelCanvasGroup->alpha, 1.0f, 1e-4);
    EXPECT_NEAR(a->formTransForm->transform()->localScale().x, 1.0f, 1e-4) << "the body settles at scale 1";
    // The button pops in over fadeTime and then gets the press feedback.
    world.StepSeconds(1.0f);
    EXPECT_NE(a->buttons[0]->GetComponent<ButtonAnime>(), nullptr);
}

TEST_P(PanelTest, HiddenWhileGameTimeIsStoppedThenFreshCopy) {
    auto& ui = UIManager::Instance();
    TestPanel* first = ui.ShowPanel<TestPanel>();
    // The Ref notices when the panel is destroyed, while the raw pointer first would be left
    // dangling.
    Ref<TestPanel> ref(first);
    world.StepSeconds(0.5f);
    // Game time stands still from here on, so the fade and the removal must run on unscaled time.
    // The checks fall 0.45 s and 0.55 s after the hide, either side of 0.5 s. Until it is removed,
    // the manager still returns the fading panel.
    Time::SetTimeScale(0);
    LogCapture log;
    ui.HidePanel<TestPanel>();
    world.StepSeconds(0.45f);
    EXPECT_TRUE(ref) << "still fading out";
    EXPECT_EQ(ui.GetPanel<TestPanel>(), first);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(ref) << "gone 0.5 s after the hide started, with game time stopped";
    EXPECT_TRUE(log.Contains("删除面板"));
    EXPECT_EQ(ui.GetPanel<TestPanel>(), nullptr);
    TestPanel* second = ui.ShowPanel<TestPanel>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->shows, 1) << "a fresh copy plays its show animation again";
    ui.HidePanel<TestPanel>();
    ui.HidePanel<TestPanel>();  // hiding twice is harmless
    world.StepSeconds(0.6f);
    EXPECT_EQ(ui.GetPanel<TestPanel>(), nullptr);
}

// Bool() runs each PanelTest twice, once with the group missing from the template and once with it
// authored.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutAuthoredGroups, PanelTest, ::testing::Bool());

struct Unknown : BasePanel {
    static constexpr std::string_view kPanelName = "NoSuchPanel";
    void Init() override {}
};

TEST(Panels, MissingTemplateIsLoggedAndGivesNone) {
    TestWorld world;
    // The canvas is registered but nothing under NoSuchPanel, so the panel's own template is the
    // only thing that cannot be found.
    RegisterTemplates(false);
    LogCapture log;
    EXPECT_EQ(UIManager::Instance().ShowPanel<Unknown>(), nullptr);
    EXPECT_TRUE(log.Contains("UI/NoSuchPanel"));
    // Hiding a panel that was never created must do nothing, so callers need not check whether the
    // show succeeded.
    UIManager::Instance().HidePanel<Unknown>();
}

}  // namespace

/*
 * Runs the start-up chain from the privacy scene through the start panel to the launcher, and then
 * separately checks that a launcher button opens its scene. Scenes are registered first, the first
 * one is loaded at once, and stepping the world carries out the later changes. Timing is measured
 * on the engine's own clock, which moves by a fixed step per frame, so the bounds do not depend on
 * how fast the machine is.
 */
#include <gtest/gtest.h>

#include "ads/JPrivacyPolicy.h"
#include "engine/audio/Audio.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "scenes/game/GameScenes.h"
#include "tests/support/TestWorld.h"
#include "ui/BKMusic.h"
#include "ui/StartPanel.h"
#include "ui/UIManager.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

TEST(StartChain, PrivacyGateStartBarThenTheHubAfterAboutASecond) {
    TestWorld world(1, 1.0f / 30.0f);
    Audio::Install(world.engine(), AudioOutput::Silent);
    RegisterGameScenes();
    world.engine().LoadSceneNow("PrivacyScene", 0);
    ASSERT_NE(GameManager::Instance(), nullptr);
    world.Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 1) << "the gate opens build index 1 at once";
    StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->slider);
    // Unscaled time is used for both readings, so a changed time scale would not distort the
    // measured wait.
    const double started = world.engine().time.unscaledTime;
    // 120 frames of 1/30 s give up after four seconds, well past the 1.25 s allowed below.
    ASSERT_TRUE(world.StepUntil([] { return SceneManager::GetActiveScene().name == "MainScene"; }, 120));
    const double took = world.engine().time.unscaledTime - started;
    EXPECT_GT(took, 0.95);
    EXPECT_LT(took, 1.25);
    // The panel is read after the scene has changed, so it must outlive the load of MainScene; it
    // is gone only after the next 0.6 seconds.
    EXPECT_FLOAT_EQ(panel->slider->value(), 1.0f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(UIManager::Instance().GetPanel<StartPanel>(), nullptr) << "the start panel hides itself";
    // The long-lived objects came along; the launcher says what it is.
    EXPECT_EQ(GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<BKMusic>().size(), 1u);
    bool saysLauncher = false;
    for (Text* t : GameObject::FindObjectsOfType<Text>())
        saysLauncher |= t->text.find("launcher") != std::string::npos;
    EXPECT_TRUE(saysLauncher);
}

TEST(StartChain, LauncherOpensAScene) {
    TestWorld world;
    Audio::Install(world.engine(), AudioOutput::Silent);
    RegisterGameScenes();
    // Registered before MainScene is built, since the launcher is expected to show a button named
    // after this scene.
    SceneManager::Register("Pond", -1, [] { GameObject::Create("PondMarker"); });
    world.engine().LoadSceneNow("MainScene", -1);
    world.Step();
    Button* pond = nullptr;
    for (Button* b : GameObject::FindObjectsOfType<Button>())
        if (b->gameObject()->name == "Pond") pond = b;
    ASSERT_NE(pond, nullptr);
    // Invoking the handler directly leaves pointer position and layout out of the test.
    pond->onClick.Invoke();
    // The scene change is checked after one frame, which gives the click's request time to be
    // carried out.
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Pond");
    EXPECT_NE(GameObject::Find("PondMarker"), nullptr);
}

}  // namespace

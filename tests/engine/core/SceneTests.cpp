/*
 * Tests scene loading, objects that survive it, per-engine singletons and the prefab registry.
 * RegisterScenes gives both scenes a Keeper, so going from First to Second creates a duplicate
 * that has to remove itself while the first one lives on. Scene changes take effect at the end of
 * a frame, so tests request a load, check that the old scene is still there, then step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

struct Keeper : Component {
    // Looks up the current engine on every call, so the slot changes with the world. Don't hold
    // the reference beyond the TestWorld it came from.
    static Ref<Keeper>& Slot() { return Engine::Current().Singleton<Keeper>(); }
    int value = 0;
    void Awake() override {
        // The first Keeper claims the slot and survives loads; a later one destroys its whole
        // object. A slot whose Keeper has been destroyed reads as null and can be claimed again.
        if (!Slot()) {
            Slot() = this;
            DontDestroyOnLoad(gameObject());
        } else if (Slot().get() != this) {
            Destroy(gameObject());
        }
    }
};

void RegisterScenes() {
    SceneManager::Register("First", 0, [] {
        GameObject::Create("Keeper")->AddComponent<Keeper>();
        GameObject::Create("FirstOnly");
    });
    SceneManager::Register("Second", 1, [] {
        GameObject::Create("Keeper")->AddComponent<Keeper>();
        GameObject::Create("SecondOnly");
    });
}

TEST(Scenes, LoadAtTheEndOfTheFrameKeepingSurvivors) {
    TestWorld world;
    RegisterScenes();
    world.LoadScene("First");
    Keeper* first = Keeper::Slot().get();
    ASSERT_NE(first, nullptr);
    // Marks this instance, so the final check shows the original survived with its state and was
    // not rebuilt.
    first->value = 7;
    SceneManager::LoadScene("Second");
    EXPECT_NE(GameObject::Find("FirstOnly"), nullptr) << "the load waits for the end of the frame";
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("FirstOnly"), nullptr);
    EXPECT_NE(GameObject::Find("SecondOnly"), nullptr);
    // The second Keeper wakes during the load and only then asks to be destroyed, so it gets
    // another frame to disappear before the count.
    world.Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<Keeper>().size(), 1u) << "the second copy removed itself";
    EXPECT_EQ(Keeper::Slot().get(), first);
    EXPECT_EQ(first->value, 7);
}

TEST(Scenes, ByBuildIndexAndAsync) {
    TestWorld world;
    RegisterScenes();
    world.LoadScene("First");
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Holds the load at 0.9 for as long as it is false; setting it to true lets the next step
    // finish the switch.
    op->allowSceneActivation = false;
    world.Step(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
    TestWorld world;
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST(Scenes, SingletonsBelongToTheEngine) {
    {
        TestWorld world;
        GameObject::Create("k")->AddComponent<Keeper>();
        EXPECT_TRUE(Keeper::Slot());
    }
    // A new world brings a new engine, so the Keeper stored under the previous one must not show
    // up.
    TestWorld fresh;
    EXPECT_FALSE(Keeper::Slot());
}

TEST(Resources, TemplatesAndRegistry) {
    TestWorld world;
    Resources::AddPrefab("Fish/Roach", Prefab{"Roach", [](GameObject& root) {
                                                   root.tag = "Fish";
                                                   GameObject::Create("Tail", root.transform());
                                               }});
    auto prefab = Resources::LoadPrefab("Fish/Roach");
    ASSERT_TRUE(prefab);
    // The clone's name comes from the prefab's own name, not its registry path, and the builder
    // has already set the tag and added the child.
    GameObject* fish = Instantiate(*prefab, Vec3{1, 2, 3}, Quat::identity());
    EXPECT_EQ(fish->name, "Roach(Clone)");
    EXPECT_EQ(fish->tag, "Fish");
    EXPECT_NE(fish->transform()->Find("Tail"), nullptr);
    EXPECT_EQ(fish->transform()->position(), (Vec3{1, 2, 3}));
    LogCapture log;
    EXPECT_EQ(Resources::LoadPrefab("Fish/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Fish/Missing"));
}

}  // namespace

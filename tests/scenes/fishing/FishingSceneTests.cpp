/*
 * Loads the free-fishing scene into a test world, runs it for a few frames, and checks that the
 * objects it built are wired the way the fishing components look them up. The checks move from
 * names and tags, to the components that must share one game object, to the equipment and the
 * level's fish data. Registration has to come before the load, because the scene is loaded by its
 * registered name. Pointers that later lines dereference are guarded by ASSERT; the other checks
 * use EXPECT, so one run can report several gaps.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/rope/Rope.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "fishing/LevelManager.h"
#include "fishing/Rod.h"
#include "scenes/fishing/FishingScenes.h"
#include "scenes/fishing/LocationDescription.h"
#include "tests/support/TestWorld.h"

using tl::GameObject;
using tl::testing::TestWorld;

namespace {

TEST(FishingScene, FreeFishingSceneIsRegisteredFromItsLocationFile) {
    TestWorld world;
    tl::Audio::Install(world.engine(), tl::AudioOutput::Silent);
    // Capturing starts before registration, so errors logged while scenes are registered count as
    // well as those from building and stepping the scene.
    tl::LogCapture log;
    RegisterFishingScenes();
    ASSERT_TRUE(tl::SceneManager::IsRegistered("FreeFishingScene"));
    world.LoadScene("FreeFishingScene");
    world.Step(3);
    EXPECT_EQ(log.Count("error"), 0) << "scene built without errors";
    // The count alone would not tell what went wrong, so each error line becomes a failure of its
    // own with its text.
    for (const auto& line : log.Lines())
        if (line.level == tl::LogLevel::Error) ADD_FAILURE() << line.text;

    // What the fishing parts look up by name and tag.
    GameObject* water = GameObject::FindWithTag("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_NE(water->GetComponent<tl::BoxCollider>(), nullptr) << "the cast ray needs something to hit";
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_NE(terrain->GetComponent<tl::TerrainCollider>(), nullptr);
    // Here "Terrain" is a tag, while the lookup above uses it as an object name. Both must hold,
    // and the same goes for "LinePoint" below.
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Terain").empty()) << "snags";
    EXPECT_NE(GameObject::Find("FloatContainer"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("LinePoint"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("AttachLinePoint"), nullptr);
    EXPECT_NE(GameObject::Find("LinePoint"), nullptr);
    EXPECT_NE(GameObject::Find("Attach"), nullptr);
    EXPECT_NE(GameObject::Find("Canvas"), nullptr);
    EXPECT_NE(tl::Camera::main(), nullptr);
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("FloatCamera").empty());
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("LureCamera").empty());

    auto* fishing = GameObject::FindObjectOfType<FishingScript>();
    auto* equipment = GameObject::FindObjectOfType<ActiveEqupment>();
    auto* fish = GameObject::FindObjectOfType<FishManager>();
    ASSERT_NE(fishing, nullptr);
    ASSERT_NE(equipment, nullptr);
    ASSERT_NE(fish, nullptr);
    // The three fishing components must sit on one game object.
    EXPECT_EQ(equipment->gameObject(), fishing->gameObject());
    EXPECT_EQ(fish->gameObject(), fishing->gameObject());
    ASSERT_TRUE(equipment->currentRod);
    EXPECT_NE(equipment->currentRod->GetComponent<Rod>(), nullptr);
    EXPECT_TRUE(equipment->currentReel);
    EXPECT_TRUE(equipment->currentFloat);
    EXPECT_TRUE(equipment->currentBait);
    EXPECT_TRUE(equipment->currentHook);
    EXPECT_EQ(fishing->linePoint.get(), GameObject::FindWithTag("LinePoint"));
    // Compared with the game's own rod list rather than a literal, so retuning the first rod does
    // not break the test.
    EXPECT_FLOAT_EQ(fishing->throwMaxRange, GameManager::Instance()->game_rods[0].range_cast);

    auto* level = GameObject::FindObjectOfType<LevelManager>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->normalFish.empty());
    EXPECT_FALSE(level->fishZones.empty());
    // The emptiness check above keeps this loop from passing without having looked at a single
    // zone.
    for (const auto& z : level->fishZones) EXPECT_TRUE(z.zoneObject);
}

}  // namespace

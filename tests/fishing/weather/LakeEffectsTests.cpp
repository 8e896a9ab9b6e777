// The free-fishing lake's weather and water effects: the sky, rain, sun and ambience of its weather
// entry, the splash where the tackle lands and where a jumping fish falls back.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "core/WeatherManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Skybox.h"
#include "fishing/FishManager.h"
#include "fishing/FishWaterFX.h"
#include "fishing/FishingScript.h"
#include "fishing/LevelManager.h"
#include "fishing/RainShower.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SplashFx.h"
#include "fishing/WaterFishEffect.h"
#include "fishing/WaterFxWave.h"
#include "scenes/fishing/FishingScenes.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// Fixture for the lake tests. Construction installs silent audio, loads the scene, picks the
// weather and steps ten frames, then looks the controllers up by type. The pointers do not own
// anything and `world` is a reference, so the TestWorld has to be declared before the Lake and
// outlive it.
struct Lake {
    // Opens the lake with its location's weather entry (scene id 0) set to `weather`.
    Lake(TestWorld& w, int weather) : world(w) {
        Audio::Install(world.engine(), AudioOutput::Silent);
        RegisterFishingScenes();
        world.LoadScene("FreeFishingScene");
        // Written between loading and the first step, so that whatever reads the entry during the
        // ten frames below sees the weather under test.
        WeatherManager::Instance()->loctaionsWeather.at(0).WeatherTypeID = weather;
        world.Step(10);
        fishing = GameObject::FindObjectOfType<FishingScript>();
        fish = GameObject::FindObjectOfType<FishManager>();
        level = GameObject::FindObjectOfType<LevelManager>();
    }

    // The forward vector is flattened before it is normalized, so a downward pitch does not
    // shorten the distance. With y set to 0 as well, the result is a point on the water's surface
    // exactly `metres` away horizontally.
    Vec3 Ahead(float metres) const {
        Vec3 f = fishing->transform()->forward();
        f.y = 0;
        Vec3 p = fishing->transform()->position() + f.normalized() * metres;
        p.y = 0;
        return p;
    }

    // Turns the time limit into whole frames, rounding down, and returns whether the predicate
    // came true within them. The predicate may also gather data as the frames go by, as `watch`
    // does below.
    bool Until(const std::function<bool()>& pred, float seconds) {
        return world.StepUntil(pred, static_cast<int>(seconds / world.frameSeconds()));
    }

    TestWorld& world;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    LevelManager* level = nullptr;
};

TEST(LakeWeather, TheLakeWearsItsLocationsWeather) {
    struct Case {
        int weather;
        SkyType sky;
        bool rain;
        float light;
        int ambience;
    };
    for (const Case c : {Case{0, SkyType::Clear, false, 1.4f, 2}, Case{3, SkyType::Rain, true, 0.6f, 4}}) {
        SCOPED_TRACE("weather " + std::to_string(c.weather));
        TestWorld world;
        // Capturing starts before the lake is opened, so errors logged while the scene loads count
        // too.
        LogCapture log;
        Lake lake(world, c.weather);
        ASSERT_NE(lake.level, nullptr);
        EXPECT_EQ(lake.level->weather_id, c.weather);
        // The fixture changes entry 0, so the weather comparison above only means something while
        // the current scene id is 0.
        EXPECT_EQ(GameManager::Instance()->PlayerData_.CurrentSceneId, 0) << "the lake's own entry";

        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        ASSERT_NE(cam->GetComponent<Skybox>(), nullptr);
        EXPECT_EQ(cam->GetComponent<Skybox>()->type(), c.sky);
        ASSERT_NE(Light::Main(), nullptr);
        EXPECT_FLOAT_EQ(Light::Main()->intensity, c.light);
        // The level must hold the very light the scene is lit by, not a second one that would
        // leave the intensity check above meaningless.
        EXPECT_EQ(lake.level->light_main.get(), Light::Main());
        ASSERT_TRUE(lake.level->rain);
        EXPECT_EQ(lake.level->rain->activeSelf(), c.rain);

        const auto* sounds = lake.fishing->GetComponent<SoundPlayer>();
        const auto* ambience = lake.fishing->GetComponent<AudioSource>();
        ASSERT_NE(ambience, nullptr);
        // The ambience is picked by index from the sound player's clips: 2 for clear weather, 4
        // for rain.
        EXPECT_EQ(ambience->clip, sounds->Clips.at(static_cast<size_t>(c.ambience)));
        EXPECT_TRUE(ambience->isPlaying());

        if (c.rain) {
            // Two seconds give the ripples time to appear; at least four must then be showing at
            // once.
            world.StepSeconds(2.0f);
            int onWater = 0;
            for (auto& r : lake.level->rain->GetComponent<RainShower>()->ripples) onWater += r->activeSelf() ? 1 : 0;
            EXPECT_GT(onWater, 3) << "rain ripples on the lake in front of the angler";
        }
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
    }
}

TEST(LakeEffects, TheTackleSplashesWhereItLandsAndAJumpingFishWhereItFallsBack) {
    TestWorld world;
    Lake lake(world, 1);
    const Vec3 target = lake.Ahead(12.0f);
    // Set before the throw, which gives a known landing point to measure the splash against.
    lake.fishing->throwPoint = target;
    lake.fishing->ThrowRod();

    Vec3 splashAt{};
    size_t splashes = 0, rings = 0;
    // Splashes and rings vanish again, so counting them once at the end could miss them. This runs
    // as the wait's predicate and keeps the highest count alive at one time; the position is taken
    // when the splash count exceeds the previous highest. Returning `isFishingMode` ends the wait.
    auto watch = [&] {
        auto now = GameObject::FindObjectsOfType<SplashFx>();
        if (now.size() > splashes && !now.empty()) splashAt = now.back()->transform()->position();
        splashes = std::max(splashes, now.size());
        rings = std::max(rings, GameObject::FindObjectsOfType<WaterFxWave>().size());
        return lake.fishing->isFishingMode;
    };
    ASSERT_TRUE(lake.Until(watch, 6.0f)) << "the tackle lands";
    // The wait stops as soon as fishing mode begins, so a few more frames and one more sample pick
    // up effects that appear right after it.
    world.Step(3);
    watch();
    EXPECT_EQ(splashes, 1u) << "one splash where the tackle went in";
    EXPECT_GE(rings, 2u) << "the landing ring and the splash's ring";
    EXPECT_LT(Vec3::HorizontalDistance(splashAt, target), 1.6f) << "the hook, hanging below the float, goes in just before it";
    EXPECT_NEAR(splashAt.y, 0.0f, 1e-3f);

    // The probe beside the fish container is a trigger the aiming rays pass by.
    FishWaterFX* probe = lake.fish->fishContainer->GetComponentInChildren<FishWaterFX>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->gameObject()->layer, Physics::kIgnoreRaycastLayer);

    // A jump: the container leaps 1.3 m out and falls back.
    world.StepSeconds(2.0f);
    // The landing splash must be gone by now, or it would be counted with the two from the jump.
    ASSERT_EQ(GameObject::FindObjectsOfType<SplashFx>().size(), 0u);
    Transform* container = lake.fish->fishContainer->transform();
    // Remembered beforehand, so the later check shows that the jump changed nothing, whichever
    // value it had.
    const bool snagged = FishingScript::isZaczep();
    // Local heights, one per frame: up to 1.3 m, back down, then a second frame at 0 to rest
    // there. Both splashes must still be alive at the count, so it follows after only two more
    // frames.
    for (float lift : {0.4f, 0.8f, 1.3f, 1.3f, 0.8f, 0.4f, 0.0f, 0.0f}) {
        container->SetLocalPosition({0, lift, 0});
        world.Step();
    }
    world.Step(2);
    EXPECT_EQ(GameObject::FindObjectsOfType<SplashFx>().size(), 2u) << "out of the water and back in";
    EXPECT_EQ(FishingScript::isZaczep(), snagged) << "the probe never touches the float point";
    EXPECT_TRUE(lake.fishing->isFishingMode);
}

TEST(LakeEffects, AFightingFishMarksTheSurfaceAboveIt) {
    TestWorld world;
    Lake lake(world, 0);
    auto* mark = GameObject::FindObjectOfType<WaterFishEffect>();
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->look);
    // No fish is fighting when the scene opens, so the look starts hidden. The two checks below
    // cover the links the mark needs later: the container it follows and the water.
    EXPECT_FALSE(mark->look->activeSelf());
    EXPECT_EQ(mark->fish.get(), lake.fish->fishContainer.get());
    EXPECT_EQ(mark->water.get(), GameObject::FindWithTag("Water"));
}

}  // namespace

// The weather roll on the game manager object, a fishing scene's weather (sky, rain, light, ambience)
// and the storm's lightning and thunder, on a small rig stepped one physics step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/WeatherManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Skybox.h"
#include "fishing/LevelManager.h"
#include "fishing/SoundPlayer.h"
#include "tests/support/TestWorld.h"
#include "ui/BKMusic.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// The bounds in the storm tests allow one kStep of slack, because a change can only be seen at a
// step's end.
constexpr float kStep = 0.02f;  // one physics step per frame
// Music and sound volumes differ, so an assertion on a source's volume also proves which of the
// two settings it took.
constexpr float kMusic = 0.3f;
constexpr float kSound = 0.7f;
// Differs from the five weather intensities (1.4, 1.2, 0.8, 0.6, 0.4), so a light still at this
// value was never touched by the weather.
constexpr float kSceneLight = 1.1f;

// Builds a mono clip of zero samples; only its name and length matter. At 8000 samples a second, 3
// s gives 24000 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    const int rate = 8000;
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * rate)), 1, rate);
}

// A fishing scene's weather parts: camera with its sky, the sun, the angler with the ambience source
// and the clip list, the rain object and the level manager with the five skies.
struct WeatherRig {
    // Builds the parts without stepping the world. The level manager reads its weather in the
    // first step after this, so a test sets entries, scene id and skies between construction and
    // that step. The game manager object must exist before WeatherManager::Instance() is fetched
    // here.
    explicit WeatherRig(TestWorld& world) {
        Audio::Install(world.engine(), AudioOutput::Silent);
        manager = CreateGameManagerObject();
        weather = WeatherManager::Instance();
        BKMusic* music = CreateMusicPlayer();
        music->SetMusicValue(kMusic);
        music->SetSoundValue(kSound);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        sky = cam->AddComponent<Skybox>();
        // The sky "as built": the tests of bad entries expect to find it unchanged.
        sky->sky = static_cast<int>(SkyType::BrightClouds);

        light = GameObject::Create("Sun")->AddComponent<Light>();
        light->intensity = kSceneLight;

        angler = GameObject::Create("Player");
        angler->tag = "Player";
        ambience = angler->AddComponent<AudioSource>();
        // The source starts silent, without a clip and at full volume, so a playing source at
        // kMusic can only be the level's doing.
        ambience->playOnAwake = false;
        ambience->loop = true;
        ambience->volume = 1.0f;
        sounds = angler->AddComponent<SoundPlayer>();
        // Disabled, since the rig needs only its Clips list.
        sounds->SetEnabled(false);
        // Names carry the index, so a test can tell by name which entry was picked: 2 to 4 are
        // ambience, 5 is the thunder. The thunder's 3 s are far shorter than the 10 s minimum
        // between flashes, so one thunder ends before the next begins.
        for (int i = 0; i < 6; ++i) sounds->Clips.push_back(Clip("clip" + std::to_string(i), i == 5 ? 3.0f : 1.0f));

        rain = GameObject::Create("Rain");
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        // The order matters: the weather type is the index into this list, 0 for Clear up to 4 for
        // Storm.
        level->WeatherSkyboxes = {SkyType::Clear, SkyType::BrightClouds, SkyType::Overcast, SkyType::Rain, SkyType::Storm};
        level->rain = rain;
        level->light_main = light;
    }

    // Uses at(), so an id without an entry throws instead of writing out of bounds.
    void SetWeather(int sceneId, int type) { weather->loctaionsWeather.at(static_cast<size_t>(sceneId)).WeatherTypeID = type; }
    // Returns a reference so tests can both set the handed-over id and read it back. It is -1
    // until a scene id is handed over.
    int& sceneId() { return manager->PlayerData_.CurrentSceneId; }
    // Null as long as no storm has needed it, so callers check before use.
    AudioSource* thunder() const { return level->thunderSource.get(); }

    GameManager* manager = nullptr;
    WeatherManager* weather = nullptr;
    Skybox* sky = nullptr;
    Light* light = nullptr;
    GameObject* angler = nullptr;
    AudioSource* ambience = nullptr;
    SoundPlayer* sounds = nullptr;
    GameObject* rain = nullptr;
    LevelManager* level = nullptr;
};

// ---- the roll ----

TEST(WeatherRoll, EveryLocationHasAnEntryDrawnAtCreationAndAgainEveryChangeTime) {
    TestWorld world(2024u, kStep);
    GameManager* gm = CreateGameManagerObject();
    WeatherManager* weather = WeatherManager::Instance();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->gameObject(), gm->gameObject()) << "on the game manager object";
    EXPECT_FLOAT_EQ(weather->ChangeWeatherTime, 10.0f);
    ASSERT_EQ(weather->loctaionsWeather.size(), gm->LicencesPrize.size()) << "one entry per location id";
    for (const GameQuest& q : gm->game_quest)
        for (const QuestsLocation& l : q.questLocations) EXPECT_LT(static_cast<size_t>(l.locationID), weather->loctaionsWeather.size());
    // No step has run yet, so valid values here can only come from the draw at creation.
    for (const LocationsWeather& w : weather->loctaionsWeather) {
        EXPECT_GE(w.WeatherTypeID, 0);
        EXPECT_LE(w.WeatherTypeID, 4);
    }

    // Mark every entry, then watch when the next roll overwrites them.
    auto mark = [&] { for (LocationsWeather& w : weather->loctaionsWeather) w.WeatherTypeID = -1; };
    // True only when every entry is back in 0..4; a single remaining -1 shows that the roll has
    // not happened or skipped a location.
    auto rolled = [&] {
        for (const LocationsWeather& w : weather->loctaionsWeather)
            if (w.WeatherTypeID < 0 || w.WeatherTypeID > 4) return false;
        return true;
    };
    mark();
    // Brackets the roll: none by 9.9 s, all done by 10.1 s.
    world.StepSeconds(9.9f);
    EXPECT_FALSE(rolled()) << "not before 10 s";
    world.StepSeconds(0.2f);
    EXPECT_TRUE(rolled()) << "all locations at 10 s";
    mark();
    // The second period counts from the roll at about 10 s, not from the mark at 10.1 s: 19.9 s is
    // still too early and 20.2 s is past it.
    world.StepSeconds(9.8f);
    EXPECT_FALSE(rolled());
    world.StepSeconds(0.3f);
    EXPECT_TRUE(rolled());

    // Over many rolls every type comes up, storms included, and nothing outside 0..4.
    std::vector<int> seen(5, 0);
    // Rolls directly instead of waiting for the timer. With n locations an even draw gives 200n /
    // 5 = 40n hits per type, so the floor of 300 presumes at least 8 locations.
    for (int roll = 0; roll < 200; ++roll) {
        weather->SetupCurrentWeatherForAll();
        for (const LocationsWeather& w : weather->loctaionsWeather) {
            ASSERT_GE(w.WeatherTypeID, 0);
            ASSERT_LE(w.WeatherTypeID, 4);
            ++seen[static_cast<size_t>(w.WeatherTypeID)];
        }
    }
    for (int type = 0; type < 5; ++type) EXPECT_GT(seen[static_cast<size_t>(type)], 300) << "type " << type;
}

TEST(WeatherRoll, KeepsRollingAcrossSceneLoadsAtTheSetInterval) {
    TestWorld world(7u, kStep);
    SceneManager::Register("Plain", 50, [] {});
    CreateGameManagerObject();
    WeatherManager* weather = WeatherManager::Instance();
    // Interval and running timer are set together, so the wait already begun with the default 10 s
    // does not outlast the 3.1 s stepped below.
    weather->ChangeWeatherTime = 3.0f;
    weather->currentTimeWeatherChange = 3.0f;
    world.LoadScene("Plain");
    world.Step();
    ASSERT_EQ(WeatherManager::Instance(), weather) << "survives the load with the manager";
    // Marked after the load, so a valid value later proves a roll made in the new scene.
    weather->loctaionsWeather[0].WeatherTypeID = -1;
    world.StepSeconds(3.1f);
    EXPECT_GE(weather->loctaionsWeather[0].WeatherTypeID, 0);
}

// ---- a scene's weather ----

TEST(SceneWeather, EachTypeSetsItsSkyRainLightAndAmbience) {
    struct Case {
        int type;
        SkyType sky;
        bool rain;
        float light;
        int ambienceClip;
    };
    const Case cases[] = {
        {0, SkyType::Clear, false, 1.4f, 2},    {1, SkyType::BrightClouds, false, 1.2f, 2}, {2, SkyType::Overcast, false, 0.8f, 3},
        {3, SkyType::Rain, true, 0.6f, 4},      {4, SkyType::Storm, true, 0.4f, 4},
    };
    // Each case gets a fresh world, because a level reads its weather only once.
    for (const Case& c : cases) {
        SCOPED_TRACE("weather " + std::to_string(c.type));
        TestWorld world(1u, kStep);
        WeatherRig rig(world);
        // Starts the rain in the opposite state, so the level has to switch it in either direction
        // to pass.
        rig.rain->SetActive(!c.rain);
        rig.sceneId() = 3;
        rig.SetWeather(3, c.type);
        rig.SetWeather(0, c.type == 0 ? 1 : 0);  // a different entry must not be read
        world.Step();

        EXPECT_EQ(rig.level->weather_id, c.type);
        EXPECT_EQ(rig.sky->type(), c.sky);
        EXPECT_FALSE(rig.sky->autoLightning) << "flashes come only with the light and the thunder";
        EXPECT_EQ(rig.rain->activeSelf(), c.rain);
        EXPECT_FLOAT_EQ(rig.light->intensity, c.light);
        ASSERT_NE(rig.ambience->clip, nullptr);
        EXPECT_EQ(rig.ambience->clip->name, "clip" + std::to_string(c.ambienceClip));
        EXPECT_TRUE(rig.ambience->isPlaying());
        EXPECT_FLOAT_EQ(rig.ambience->volume, kMusic) << "the ambience plays at the music volume";
    }
}

TEST(SceneWeather, ReadsItsEntryOnceWhenTheSceneOpens) {
    TestWorld world(3u, kStep);
    WeatherRig rig(world);
    rig.SetWeather(0, 2);
    world.Step();
    ASSERT_EQ(rig.level->weather_id, 2);
    rig.SetWeather(0, 4);
    // Rolls fall at 10 s and 20 s and may also overwrite entry 0; the level must follow neither
    // these nor the 4 written above.
    world.StepSeconds(25.0f);  // the manager rolls twice meanwhile
    EXPECT_EQ(rig.level->weather_id, 2) << "a change shows on the next visit";
    EXPECT_FLOAT_EQ(rig.light->intensity, 0.8f);
    EXPECT_EQ(rig.sky->type(), SkyType::Overcast);
}

TEST(SceneWeather, NoHandedOverSceneIdReadsTheDefaultEntry) {
    struct Case {
        int defaultSceneId;
        int expectedSceneId;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE("default " + std::to_string(c.defaultSceneId));
        TestWorld world(4u, kStep);
        WeatherRig rig(world);
        rig.level->defaultSceneId = c.defaultSceneId;
        ASSERT_EQ(rig.sceneId(), -1);
        // Only the expected entry holds type 3, so weather_id 3 proves which entry was read.
        for (int id = 0; id < 3; ++id) rig.SetWeather(id, id == c.expectedSceneId ? 3 : 0);
        world.Step();
        EXPECT_EQ(rig.sceneId(), c.expectedSceneId) << "the hand-over field takes the entry's id";
        EXPECT_EQ(rig.level->weather_id, 3);
    }
}

TEST(SceneWeather, BadEntriesAndMissingSkiesLeaveTheSceneAsBuilt) {
    // An unknown type: sky, rain, light and sound stay; the ambience still takes the music volume.
    {
        TestWorld world(5u, kStep);
        WeatherRig rig(world);
        // Type 7 lies outside 0..4, yet its entry exists, so the lookup succeeds and only the type
        // is refused.
        rig.SetWeather(0, 7);
        world.Step();
        EXPECT_EQ(rig.sky->type(), SkyType::BrightClouds);
        EXPECT_TRUE(rig.rain->activeSelf());
        EXPECT_FLOAT_EQ(rig.light->intensity, kSceneLight);
        EXPECT_EQ(rig.ambience->clip, nullptr);
        EXPECT_FLOAT_EQ(rig.ambience->volume, kMusic);
    }
    // A scene id without an entry: logged, nothing changed.
    {
        TestWorld world(5u, kStep);
        WeatherRig rig(world);
        rig.sceneId() = 400;
        // Must be in place before the step, since the message is logged while the scene opens.
        LogCapture log;
        world.Step();
        EXPECT_TRUE(log.Contains("no entry for scene id 400"));
        EXPECT_EQ(rig.sky->type(), SkyType::BrightClouds);
        EXPECT_FLOAT_EQ(rig.light->intensity, kSceneLight);
        EXPECT_EQ(rig.ambience->clip, nullptr);
    }
    // No skies set: no weather at all, the hand-over field untouched.
    {
        TestWorld world(5u, kStep);
        WeatherRig rig(world);
        rig.level->WeatherSkyboxes.clear();
        rig.SetWeather(0, 4);
        // Runs past 5 s, when a storm's first flash would come, so the unchanged light means
        // something.
        world.StepSeconds(8.0f);
        EXPECT_EQ(rig.sceneId(), -1);
        EXPECT_EQ(rig.sky->type(), SkyType::BrightClouds);
        EXPECT_FLOAT_EQ(rig.light->intensity, kSceneLight) << "no storm either";
        EXPECT_EQ(rig.thunder(), nullptr);
    }
}

// ---- lightning ----

struct Flash {
    int first = 0;   // first step with the raised light
    // Stays 0 while the flash is still running, which real steps cannot be, as they count from 1.
    int end = 0;     // step the light came back (the flash's last step)
    // The starting values lie beyond the expected range, so the first sample replaces both.
    float lowest = 100.0f, highest = 0.0f;
    float skyLowest = 100.0f;
};

// What RunStorm saw, in steps counted from 1 after the step that opened the scene.
struct StormRecord {
    std::vector<Flash> flashes;
    std::vector<int> thunders;  // steps a thunder started
    float skyFlashBetween = 0.0f;  // brightest sky more than 1 s away from any flash
};

// Opens the scene with the given type in entry 0, then samples light, sky and thunder after each
// step. It needs a rig that has not been stepped and has no scene id set, so that the level reads
// entry 0.
StormRecord RunStorm(WeatherRig& rig, TestWorld& world, int type, float seconds) {
    rig.SetWeather(0, type);
    world.Step();
    const float base = rig.light->intensity;
    StormRecord r;
    bool inFlash = false;
    float lastThunderTime = -1.0f;
    const int steps = static_cast<int>(seconds / kStep);
    std::vector<float> sky(static_cast<size_t>(steps));
    for (int step = 1; step <= steps; ++step) {
        world.Step();
        const float v = rig.light->intensity;
        // Exact comparison works because the light returns to the very value stored before the
        // flash. Any other change to the intensity would count as a flash.
        if (v != base) {
            if (!inFlash) r.flashes.push_back({step, 0});
            inFlash = true;
            Flash& f = r.flashes.back();
            f.lowest = std::min(f.lowest, v);
            f.highest = std::max(f.highest, v);
            f.skyLowest = std::min(f.skyLowest, rig.sky->flash);
        } else if (inFlash) {
            r.flashes.back().end = step;
            inFlash = false;
        }
        if (AudioSource* t = rig.thunder(); t && t->isPlaying()) {
            // A new thunder shows either as a source that was not playing the step before or as a
            // play position that jumped back, say from 2.9 s to 0, when it restarts while still
            // sounding.
            if (lastThunderTime < 0.0f || t->time() < lastThunderTime) r.thunders.push_back(step);
            lastThunderTime = t->time();
        } else {
            lastThunderTime = -1.0f;
        }
        sky[static_cast<size_t>(step - 1)] = rig.sky->flash;
    }
    // A second pass, because the steps just before a flash are known only once it has been found.
    for (int step = 1; step <= steps; ++step) {
        bool near = false;
        // Leaves out one step before the flash and 50 steps (1 s) after it, giving the sky time to
        // fade. A flash over steps 250 to 259 excludes 249 to 309; an unfinished one excludes the
        // rest of the run.
        for (const Flash& f : r.flashes) near = near || (step >= f.first - 1 && step <= (f.end ? f.end : steps) + 50);
        if (!near) r.skyFlashBetween = std::max(r.skyFlashBetween, sky[static_cast<size_t>(step - 1)]);
    }
    return r;
}

TEST(Storm, FlashesComeTenToFiftySecondsApartAndLastAFifthToFourFifthsOfASecond) {
    const uint32_t seed = 90210u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestWorld world(seed, kStep);
    WeatherRig rig(world);
    // Long enough for six flashes even with the longest waits: the sixth starts by about 5 + 5 ×
    // 50.8 = 259 s.
    const StormRecord r = RunStorm(rig, world, 4, 420.0f);

    ASSERT_GE(r.flashes.size(), 6u) << "a long storm";
    EXPECT_NEAR(r.flashes[0].first * kStep, 5.0f, kStep + 1e-3f) << "the first flash 5 s after the scene opened";
    for (size_t i = 0; i < r.flashes.size(); ++i) {
        const Flash& f = r.flashes[i];
        SCOPED_TRACE("flash " + std::to_string(i));
        // Only the last flash can be open, so leaving the loop skips no complete one.
        if (f.end == 0) break;  // cut off by the end of the run
        // Both end steps count: steps 250 to 259 are 10 steps, or 0.2 s.
        const float length = static_cast<float>(f.end - f.first + 1) * kStep;
        if (i == 0) {
            EXPECT_NEAR(length, 0.2f, kStep + 1e-3f);
        }
        EXPECT_GE(length, 0.2f - kStep - 1e-3f);
        EXPECT_LE(length, 0.8f + kStep + 1e-3f);
        EXPECT_GE(f.lowest, 2.0f);
        EXPECT_LE(f.highest, 8.0f);
        EXPECT_GE(f.skyLowest, 0.4f) << "the sky lights up with the light";
        if (i + 1 < r.flashes.size()) {
            const float gap = static_cast<float>(r.flashes[i + 1].first - f.end) * kStep;
            EXPECT_GE(gap, 10.0f - 1e-3f);
            EXPECT_LE(gap, 50.0f + kStep + 1e-3f);
        }
    }

    // A thunder at the end of each flash, at the sound volume, and none otherwise.
    std::vector<int> ends;
    for (const Flash& f : r.flashes)
        if (f.end) ends.push_back(f.end);
    // Compares steps as well as count: each thunder must start in the very step its light returns.
    // An unfinished flash has no end and expects no thunder.
    EXPECT_EQ(r.thunders, ends);
    ASSERT_NE(rig.thunder(), nullptr);
    EXPECT_EQ(rig.thunder()->clip->name, "clip5");
    EXPECT_FLOAT_EQ(rig.thunder()->volume, kSound);
    EXPECT_FALSE(rig.thunder()->loop);
    EXPECT_EQ(rig.ambience->clip->name, "clip4") << "the rain ambience keeps playing beside it";
    EXPECT_LT(r.skyFlashBetween, 0.01f) << "no sky flashes of its own between the flashes";
}

TEST(Storm, TheLightComesBackToWhatItWasBeforeTheFlash) {
    TestWorld world(11u, kStep);
    WeatherRig rig(world);
    rig.SetWeather(0, 4);
    world.Step();
    world.StepSeconds(2.0f);
    rig.light->intensity = 0.55f;  // something else dims and tints the sun meanwhile
    rig.light->color = {1.0f, 0.8f, 0.6f, 1.0f};
    world.StepSeconds(3.02f);  // 5.04 s after the scene opened
    ASSERT_GE(rig.light->intensity, 2.0f) << "in the first flash";
    EXPECT_GT(rig.light->color.b, rig.light->color.r) << "a cold white flash";
    // The first flash lasts 0.2 s, so it is over by now. The light must return to 0.55, not to the
    // storm's own 0.4.
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(rig.light->intensity, 0.55f);
    EXPECT_FLOAT_EQ(rig.light->color.r, 1.0f);
    EXPECT_FLOAT_EQ(rig.light->color.b, 0.6f);
    EXPECT_FLOAT_EQ(rig.level->old_light_intesiv, 0.55f);
    EXPECT_GE(rig.level->NextFlashTime, 10.0f - 3.0f);
}

TEST(Storm, WeatherTypesZeroToThreeNeverFlash) {
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE("weather " + std::to_string(type));
        // The seed of the long storm test, which does flash, so only the weather type makes the
        // difference here.
        TestWorld world(90210u, kStep);
        WeatherRig rig(world);
        const StormRecord r = RunStorm(rig, world, type, 200.0f);
        EXPECT_TRUE(r.flashes.empty());
        EXPECT_TRUE(r.thunders.empty());
        EXPECT_EQ(rig.thunder(), nullptr);
        // Without flashes no step is left out, so this covers the sky over the whole run.
        EXPECT_LT(r.skyFlashBetween, 0.01f);
    }
}

}  // namespace

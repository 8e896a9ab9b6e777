// LevelManager's weather: the location's sky, rain, sun and ambience, and the storm's lightning.
#include <algorithm>
#include <array>
#include <string>

#include "core/GameManager.h"
#include "core/WeatherManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Skybox.h"
#include "fishing/FishingScript.h"
#include "fishing/LevelManager.h"
#include "fishing/SoundPlayer.h"
#include "ui/BKMusic.h"

using namespace tl;

namespace {

// What one weather type sets in the scene, apart from the sky, which comes from WeatherSkyboxes.
struct WeatherLook {
    bool rain;
    float lightIntensity;
    int ambienceClip;  // index into SoundPlayer::Clips
};

// The row number is the weather type, so the order matters, and the last row is the one
// kStormWeather names. The light falls from 1.4 to 0.4 down the table, and rain starts at type 3.
constexpr std::array<WeatherLook, WeatherManager::kWeatherTypes> kWeather{{
    {false, 1.4f, 2},
    {false, 1.2f, 2},
    {false, 0.8f, 3},
    {true, 0.6f, 4},
    {true, 0.4f, 4},
}};

constexpr int kThunderClip = 5;
constexpr int kStormWeather = 4;
constexpr Color kLightningColor{0.82f, 0.88f, 1.0f, 1.0f};  // the cold white of a lightning flash

// The object with the FishingScript comes first and the tag is the fallback. The result can be
// null, so callers check it.
GameObject* Angler() {
    if (FishingScript* fs = GameObject::FindObjectOfType<FishingScript>()) return fs->gameObject();
    return GameObject::FindWithTag("Player");
}

// The sky the main view draws: the main camera's own, else the last one enabled.
Skybox* DrawnSky() {
    Camera* cam = Camera::main();
    if (cam)
        if (Skybox* own = cam->GetComponent<Skybox>()) return own;
    return Skybox::Active();
}

// The drawn sky, or a new one on the main camera when the scene has none.
Skybox* SceneSky() {
    if (Skybox* sky = DrawnSky()) return sky;
    Camera* cam = Camera::main();
    return cam ? cam->gameObject()->AddComponent<Skybox>() : nullptr;
}

// A missing SoundPlayer and an index outside Clips both give null. Storm uses that to fall back to
// a clip from the resources.
std::shared_ptr<AudioClip> ClipAt(const SoundPlayer* sounds, int index) {
    if (!sounds || index < 0 || static_cast<size_t>(index) >= sounds->Clips.size()) return nullptr;
    return sounds->Clips[static_cast<size_t>(index)];
}

}  // namespace

void LevelManager::Start() { SetupWeather(); }

void LevelManager::FixedUpdate() { Storm(); }

void LevelManager::SetupWeather() {
    if (WeatherSkyboxes.empty()) return;
    GameManager* gm = GameManager::Instance();
    WeatherManager* weather = WeatherManager::Instance();
    if (!gm || !weather) {
        Debug::LogError("weather: no game manager with a weather manager; the scene keeps its default look");
        return;
    }
    // A reference, so the fallback is written into the player data: later readers of
    // CurrentSceneId see defaultSceneId instead of -1.
    int& sceneId = gm->PlayerData_.CurrentSceneId;
    if (sceneId == -1) sceneId = defaultSceneId;
    weather_id = weather->WeatherTypeOf(sceneId);

    GameObject* angler = Angler();
    AudioSource* ambience = angler ? angler->GetComponent<AudioSource>() : nullptr;
    // Set before the type check below, so the music volume is applied even when the weather type
    // is out of range.
    if (ambience && BKMusic::Instance()) ambience->volume = BKMusic::Instance()->MusicValue();

    if (weather_id < 0 || weather_id >= WeatherManager::kWeatherTypes) return;
    const WeatherLook& look = kWeather[static_cast<size_t>(weather_id)];

    // The sky list may be shorter than the weather table. The sky is then left alone, while rain,
    // light and ambience still change.
    if (static_cast<size_t>(weather_id) < WeatherSkyboxes.size())
        if (Skybox* sky = SceneSky()) {
            sky->SetSky(static_cast<int>(WeatherSkyboxes[static_cast<size_t>(weather_id)]));
            sky->autoLightning = false;  // the storm's flashes come from Storm, in step with the light and thunder
        }
    if (rain) rain->SetActive(look.rain);
    // Storm does nothing without light_main, so this lookup also decides whether there can be
    // lightning.
    if (!light_main) light_main = Light::Main();
    if (light_main) light_main->intensity = look.lightIntensity;

    if (ambience) {
        if (auto clip = ClipAt(angler->GetComponent<SoundPlayer>(), look.ambienceClip)) {
            ambience->clip = clip;
            ambience->Play();
        }
    }
}

// Runs in two phases: NextFlashTime counts down to the flash, then FlashTime counts down its
// length. NextFlashTime stays at 0 during the flash, which keeps each step in the second phase
// until both timers are drawn again.
void LevelManager::Storm() {
    if (weather_id != kStormWeather || !light_main) return;
    const float dt = Time::deltaTime();
    NextFlashTime = Mathf::MoveTowards(NextFlashTime, 0.0f, dt);
    if (NextFlashTime > 0.0f) {
        // The normal light is recorded only while waiting. Doing it during a flash would save the
        // random intensity and the lightning colour as the state to return to.
        if (light_main->intensity != old_light_intesiv) old_light_intesiv = light_main->intensity;
        oldLightColor_ = light_main->color;
        return;
    }

    FlashTime = Mathf::MoveTowards(FlashTime, 0.0f, dt);
    // Drawn again at each step of the flash, which makes the light flicker.
    light_main->intensity = Random::Range(2.0f, 8.0f);
    light_main->color = kLightningColor;
    // Maps the intensity range 2 to 8 onto 0.5 to 1.0: an intensity of 5 gives 3 / 12 + 0.5 =
    // 0.75. The max keeps a stronger flash that the sky already has.
    if (Skybox* sky = DrawnSky()) sky->flash = std::max(sky->flash, (light_main->intensity - 2.0f) / 12.0f + 0.5f);
    if (FlashTime > 0.0f) return;

    // The light and both timers are reset before the thunder, so a missing angler or clip costs
    // only the sound.
    light_main->intensity = old_light_intesiv;
    light_main->color = oldLightColor_;
    NextFlashTime = Random::Range(10.0f, 50.0f);
    FlashTime = Random::Range(0.2f, 0.8f);

    // Thunder on a source of its own: the angler's source carries the ambience at the music volume.
    GameObject* angler = Angler();
    if (!angler) return;
    auto clip = ClipAt(angler->GetComponent<SoundPlayer>(), kThunderClip);
    if (!clip) clip = Resources::Load<AudioClip>("Sounds/Thunder");
    if (!clip) return;
    // Made once and used again for later thunder. As a child of the angler it moves along with it.
    if (!thunderSource) {
        GameObject* go = GameObject::Create("ThunderSound", angler->transform());
        thunderSource = go->AddComponent<AudioSource>();
        thunderSource->playOnAwake = false;
    }
    // Read at each thunder, so a changed sound setting applies from the next one. Without BKMusic
    // it plays at full volume.
    thunderSource->volume = BKMusic::Instance() ? BKMusic::Instance()->SoundValue() : 1.0f;
    thunderSource->clip = clip;
    thunderSource->Play();
}

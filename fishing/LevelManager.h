#pragma once
// The location's fish: species everywhere on the water and species living in fish zones, and the
// draw of a biting species and its base weight. One per fishing scene. It also sets the scene's
// weather once when the scene opens (sky, rain, sun light, ambience) and runs the storm's lightning.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Skybox.h"

namespace tl {
class GameObject;
class Light;
class AudioSource;
}

// A species living at the place; weight.y is its maximum weight here (kg); weight.x is not used.
struct Fishes {
    int fishID = 0;
    tl::Vec2 weight{};
};

// A zone of the water (its object carries a FishZone) with extra species.
struct FishZones {
    tl::Ref<tl::GameObject> zoneObject;
    std::vector<Fishes> fish;
};

// The last draw.
struct FishTake {
    int fishID = 0;
    float weight = 0.0f;
};

class FishingScript;

class LevelManager : public tl::Component {
public:
    std::vector<Fishes> normalFish;
    std::vector<FishZones> fishZones;
    FishTake fishTake;

    // Draws a species and a base weight into fishTake; false when no species lives here.
    bool RandomFish();

    // Weather.
    std::vector<tl::SkyType> WeatherSkyboxes;  // the sky of each weather type 0..4; none set: no weather
    tl::Ref<tl::GameObject> rain;
    tl::Ref<tl::Light> light_main;             // the sun
    int weather_id = 0;
    float FlashTime = 0.2f;                    // seconds left of the flash under way
    float NextFlashTime = 5.0f;                // seconds to the next flash
    float old_light_intesiv = 0.0f;            // the light's intensity between flashes
    int defaultSceneId = 0;                    // the weather entry read when no scene id was handed over
    tl::Ref<tl::AudioSource> thunderSource;    // made on the angler at the first thunder

    void Start() override;
    void FixedUpdate() override;

    // Sky, rain, light and ambience of the location's current weather type.
    void SetupWeather();
    // One physics step of lightning; storms (type 4) only.
    void Storm();

private:
    tl::Vec3 ReferencePoint() const;
    tl::Color oldLightColor_ = tl::Color::white();  // the sun's colour between flashes
};

#pragma once
// The weather of every fishing location, rolled anew for all of them every ChangeWeatherTime seconds
// for as long as the game runs. Lives on the game manager object, so it survives scene loads; a fishing
// scene reads its location's type once when it opens (LevelManager::SetupWeather).

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace tl {
struct Sprite;
}

// Weather types: 0 clear, 1 bright clouds, 2 overcast, 3 rain, 4 storm.
struct LocationsWeather {
    int WeatherTypeID = 0;
};

class WeatherManager : public tl::Component {
public:
    static constexpr int kWeatherTypes = 5;

    // The one on the game manager object (null while there is no manager).
    static WeatherManager* Instance();

    float ChangeWeatherTime = 10.0f;                    // seconds between rolls
    std::vector<std::shared_ptr<tl::Sprite>> WeatherIcons;  // one picture per weather type (quest map)
    float currentTimeWeatherChange = 0.0f;              // seconds left to the next roll
    std::vector<LocationsWeather> loctaionsWeather;     // by scene id

    void Awake() override;
    void Update() override;

    // Draws every location's type anew, uniformly from 0 to 4.
    void SetupCurrentWeatherForAll();

    // The type of a scene id, or -1 (logged) for an id without an entry.
    int WeatherTypeOf(int sceneId) const;
};

/*
 * Keeps one random weather type per scene id and rolls them all together on a countdown. Awake
 * sizes the table, fills it and starts the timer; Update then repeats the roll, and WeatherTypeOf
 * reads the result with a bounds check.
 */
#include "core/WeatherManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

// One entry for every scene id a fishing location can have: the catalogue's location ids.
size_t LocationCount(const Catalogue& c) {
    // Takes the larger of the licence price count and the highest quest location id plus one: 12
    // prices and a highest id of 14 give 15 entries. The floor of 1 keeps the table from being
    // empty.
    size_t count = std::max<size_t>(c.LicencesPrize.size(), 1);
    for (const GameQuest& q : c.game_quest)
        for (const QuestsLocation& l : q.questLocations)
            if (l.locationID >= 0) count = std::max(count, static_cast<size_t>(l.locationID) + 1);
    return count;
}

}  // namespace

WeatherManager* WeatherManager::Instance() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetComponent<WeatherManager>() : nullptr;
}

void WeatherManager::Awake() {
    // A table that already has entries keeps its size; its types are still rolled below.
    if (loctaionsWeather.empty()) {
        const GameManager* gm = GetComponent<GameManager>();
        loctaionsWeather.resize(LocationCount(gm ? static_cast<const Catalogue&>(*gm) : GameCatalogue()));
    }
    SetupCurrentWeatherForAll();
    currentTimeWeatherChange = ChangeWeatherTime;
}

void WeatherManager::Update() {
    currentTimeWeatherChange -= tl::Time::deltaTime();
    if (currentTimeWeatherChange > 0.0f) return;
    SetupCurrentWeatherForAll();
    // The countdown restarts in full instead of carrying over the overshoot, so a long frame
    // causes one roll, not several.
    currentTimeWeatherChange = ChangeWeatherTime;
}

void WeatherManager::SetupCurrentWeatherForAll() {
    for (LocationsWeather& w : loctaionsWeather) w.WeatherTypeID = tl::Random::Range(0, kWeatherTypes);
}

int WeatherManager::WeatherTypeOf(int sceneId) const {
    if (sceneId < 0 || static_cast<size_t>(sceneId) >= loctaionsWeather.size()) {
        tl::Debug::LogError("weather: no entry for scene id " + std::to_string(sceneId) + " (" +
                            std::to_string(loctaionsWeather.size()) + " locations)");
        return -1;
    }
    return loctaionsWeather[static_cast<size_t>(sceneId)].WeatherTypeID;
}

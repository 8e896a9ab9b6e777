/*
 * Turns location descriptions into registered scenes and builds one when it is opened.
 * Registration reads the catalogue and the locations folder up front, while building runs later,
 * inside the callback given to the scene manager. Building goes from the lake to the screen to the
 * angler, who is wired to both, and then adds the effects.
 */
#include "scenes/fishing/FishingScenes.h"

#include <filesystem>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/fishing/FishModels.h"
#include "scenes/fishing/FishingEffects.h"
#include "scenes/fishing/FishingMotions.h"
#include "scenes/fishing/FishingSceneParts.h"
#include "scenes/fishing/LocationDescription.h"
#include "scenes/fishing/TackleModels.h"

namespace {
struct FishingResourcesState {
    bool registered = false;
};
}  // namespace

void RegisterFishingResources() {
    auto& state = tl::Engine::Current().Global<FishingResourcesState>();
    // The flag lives with the engine, so opening further scenes does not register the models
    // again.
    if (state.registered) return;
    const Catalogue& catalogue = GameCatalogue();
    RegisterTackleResources(catalogue);
    RegisterFishModels(catalogue);
    state.registered = true;
}

void BuildFishingScene(const LocationDescription& location) {
    // A fishing scene opened on its own (a test, --scene) brings the game manager the hub would have.
    if (!GameManager::Instance()) CreateGameManagerObject();
    RegisterFishingResources();

    auto& s = tl::Engine::Current().settings;
    s.fogMode = tl::FogMode::ExponentialSquared;
    s.fogDensity = location.fogDensity;
    s.fogColor = {0.7f, 0.78f, 0.84f, 1};
    s.ambientLight = {0.45f, 0.48f, 0.54f, 1};

    const LakeParts lake = BuildLake(location);
    const HudParts hud = BuildHud();
    tl::GameObject* angler = BuildAngler(location, lake, hud);
    AddFishingEffects(location, angler);  // weather, splashes and the fish's surface mark
    // The component sits on the canvas, so hiding the button does not hide the object that has to
    // show it again.
    hud.canvas->AddComponent<ShowWhileFishing>()->target = hud.cutLineButton;
}

void RegisterFishingScenes() {
    std::string dir = tl::Engine::Current().settings.dataFilesPath;
    if (dir.empty()) dir = "data";
    const int fishCount = static_cast<int>(GameCatalogue().game_fish.size());
    // With an empty catalogue, -1 stands for an unknown count; passing 0 would refuse every
    // fishID.
    for (LocationDescription& d : LoadLocationFolder(std::filesystem::path(dir) / "locations", fishCount > 0 ? fishCount : -1)) {
        // Copied out first, because the description is moved into the callback, which must own it
        // after the loaded list is gone.
        const std::string name = d.scene;
        const int index = d.buildIndex;
        tl::SceneManager::Register(name, index, [location = std::move(d)] { BuildFishingScene(location); });
    }
}

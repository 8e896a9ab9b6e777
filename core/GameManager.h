#pragma once
// The one long-lived object of the game: the read-only catalogue, the player's record and three small
// shared services (weight formatting, vibration, the sound pause that follows the player's switch).

#include <string>

#include "core/Catalogue.h"
#include "core/PlayerData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Transform;
}

class GameManager : public tl::Component, public Catalogue {
public:
    GameManager();

    // The live manager (null before the first scene that holds one).
    static GameManager* Instance();

    tl::Ref<tl::Transform> showItemsPostion;  // where shop panels place the selected item's model
    PlayerData PlayerData_;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Vibrate();
    std::string ConvertWeight(float weight_value) const;
};

// The authored catalogue, loaded once per engine from the data folder and validated. On failure the
// error names the entry and the rule, and the catalogue stays empty.
bool LoadGameCatalogue(std::string& error);
const Catalogue& GameCatalogue();

// Makes the scene object that carries the manager (what a scene holding it would contain).
GameManager* CreateGameManagerObject();

// Applies a graphics level's terrain distances and foliage switch to the scene's active terrain.
void ApplyTerrainQuality(int level);

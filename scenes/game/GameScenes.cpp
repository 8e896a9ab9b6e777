#include "scenes/game/GameScenes.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"

void RegisterGameScenes() {
    // The first scene holds the game manager, which then survives every load.
    tl::SceneManager::Register("Boot", 0, [] { CreateGameManagerObject(); });
}

#include "scenes/game/GameScenes.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"

namespace {

// Opens the next scene at its first frame.
class BootLoader : public tl::Component {
public:
    std::string next;
    void Start() override { tl::SceneManager::LoadScene(next); }
};

}  // namespace

void RegisterGameScenes() {
    // The first scene holds the game manager, which then survives every load; it opens the demo lake.
    tl::SceneManager::Register("Boot", 0, [] {
        CreateGameManagerObject();
        tl::GameObject::Create("Boot")->AddComponent<BootLoader>()->next = "RenderDemo";
    });
}

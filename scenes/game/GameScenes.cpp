#include "scenes/game/GameScenes.h"

#include "ads/ADCanvasIconInfo.h"
#include "ads/ADCanvasInfo.h"
#include "ads/JPrivacyPolicy.h"
#include "engine/core/Engine.h"
#include "scenes/game/GameServices.h"
#include "scenes/game/SceneLauncher.h"
#include "scenes/ui/UITemplates.h"
#include "ui/StartPanel.h"

void RegisterGameScenes() {
    RegisterUITemplates();
    // Build index 0: the privacy gate, the first scene of a run, opens build index 1 at once.
    tl::SceneManager::Register("PrivacyScene", 0, [] {
        EnsureGameServices();
        JPrivacyPolicy::Create();
    });
    // Build index 1: the start scene with its loading bar, which opens the hub.
    tl::SceneManager::Register("StartScene", 1, [] {
        EnsureGameServices();
        tl::GameObject::Create("StartScene")->AddComponent<StartScene>();
    });
    tl::SceneManager::Register("MainScene", -1, [] {
        EnsureGameServices();
        BuildSceneLauncher();
        // Where the service's native ads appear (hidden until one arrives).
        ADCanvasInfo::Create();
        ADCanvasIconInfo::Create();
    });
}

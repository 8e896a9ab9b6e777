#pragma once
// Scenes registered by name and build index; a load replaces every object except the survivors.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tl {

class Engine;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return buildIndex >= 0 || !name.empty(); }
};

struct SceneDefinition {
    std::string name;
    int buildIndex = -1;
    std::function<void()> build;  // makes the scene's objects (runs inside one construction batch)
};

// A load in progress; the scene switches at the end of the frame once activation is allowed.
struct AsyncOperation {
    float progress = 0.0f;  // 0.9 while waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct SceneManager {
    static void Register(const std::string& name, int buildIndex, std::function<void()> build);
    static bool IsRegistered(const std::string& name);
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    static std::vector<SceneDefinition> RegisteredScenes();  // sorted by build index, then name
    static int sceneCountInBuildSettings();
    // Called after each load, once the new scene's objects are awake.
    static void AddSceneLoaded(std::function<void(const Scene&)> callback);
};

}  // namespace tl

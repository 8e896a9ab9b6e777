// Static facades: the familiar global entry points, routed to the current engine.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tl {

namespace {
// Looks the engine up on every call and keeps no pointer, so when another engine becomes current
// the same static calls reach that one. Engine::Current asserts that one exists, so nothing here
// may run without an engine.
Engine& E() { return Engine::Current(); }
}  // namespace

// ---- Time ----
float Time::deltaTime() { return E().time.inFixedStep ? E().time.fixedDeltaTime : E().time.deltaTime; }
float Time::unscaledDeltaTime() { return E().time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return E().time.fixedDeltaTime; }
float Time::timeScale() { return E().time.timeScale; }
// Negative scales are stored as 0, so SetTimeScale(-2) freezes scaled time and never runs it
// backwards.
void Time::SetTimeScale(float scale) { E().time.timeScale = std::max(0.0f, scale); }
// Inside a fixed step this reports the fixed clock, matching the choice deltaTime makes, so code
// shared by both kinds of update reads a consistent pair.
float Time::time() { return static_cast<float>(E().time.inFixedStep ? E().time.fixedTime : E().time.time); }
float Time::unscaledTime() { return static_cast<float>(E().time.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(E().time.realtimeSinceStartup); }
int Time::frameCount() { return E().time.frameCount; }
std::chrono::system_clock::time_point Time::Now() { return E().time.clock(); }

// ---- Random ----
Vec3 RandomState::insideUnitSphere() {
    // Rejection sampling: draw a point in the cube from -1 to 1 and retry until it lies in the
    // ball, which keeps the spread uniform. (0.9, 0.9, 0) has squared length 1.62 and is redrawn;
    // (0.5, 0.5, 0.5) has 0.75 and is kept. The number of random draws per call therefore varies.
    for (;;) {
        // Braced initialisers are evaluated left to right, so x, y and z take their draws in that
        // order and a given seed repeats the same points.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}
Vec2 RandomState::insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}
Vec3 RandomState::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        // Points within 0.001 of the centre are redrawn, because normalizing a vector of almost no
        // length gives an unreliable direction.
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}
void Random::InitState(uint32_t seed) { E().random.InitState(seed); }
float Random::value() { return E().random.value(); }
float Random::Range(float a, float b) { return E().random.Range(a, b); }
int Random::Range(int a, int b) { return E().random.Range(a, b); }
Vec3 Random::insideUnitSphere() { return E().random.insideUnitSphere(); }
Vec2 Random::insideUnitCircle() { return E().random.insideUnitCircle(); }
Vec3 Random::onUnitSphere() { return E().random.onUnitSphere(); }

// ---- Input ----
bool Input::GetKey(KeyCode k) { return E().input.GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return E().input.GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return E().input.GetKeyUp(k); }
bool Input::anyKey() { return E().input.anyKey(); }
bool Input::anyKeyDown() { return E().input.anyKeyDown(); }
bool Input::GetMouseButton(int b) { return E().input.GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return E().input.GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return E().input.GetMouseButtonUp(b); }
Vec3 Input::mousePosition() { return E().input.mousePosition(); }
Vec2 Input::mouseScrollDelta() { return E().input.mouseScrollDelta(); }
int Input::touchCount() { return E().input.touchCount(); }
Touch Input::GetTouch(int i) { return E().input.GetTouch(i); }
float Input::GetAxis(std::string_view n) { return E().input.GetAxis(n); }
float Input::GetAxisRaw(std::string_view n) { return E().input.GetAxisRaw(n); }

// ---- Settings ----
int Application::targetFrameRate() { return E().settings.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { E().settings.targetFrameRate = fps; }
// Only raises a flag, so the caller carries on with its remaining statements after this returns.
void Application::Quit() { E().settings.quitRequested = true; }
std::string Application::persistentDataPath() { return E().settings.dataPath; }
std::string Application::systemLanguage() { return E().settings.systemLanguage; }

int QualitySettings::GetQualityLevel() { return E().settings.qualityLevel; }
// The unnamed second argument is accepted but has no effect.
void QualitySettings::SetQualityLevel(int level, bool) {
    auto& s = E().settings;
    // The level is an index into qualityNames, so it is held within the list: with three names, 7
    // becomes 2 and -1 becomes 0. The cast gives std::clamp three ints and keeps the subtraction
    // signed.
    s.qualityLevel = std::clamp(level, 0, static_cast<int>(s.qualityNames.size()) - 1);
}
int QualitySettings::vSyncCount() { return E().settings.vSyncCount; }
void QualitySettings::SetVSyncCount(int c) { E().settings.vSyncCount = std::clamp(c, 0, 4); }

bool RenderSettings::fog() { return E().settings.fog; }
void RenderSettings::SetFog(bool on) { E().settings.fog = on; }

int Screen::width() { return E().settings.screenWidth; }
int Screen::height() { return E().settings.screenHeight; }
float Screen::dpi() { return E().settings.screenDpi; }
int Screen::sleepTimeout() { return E().settings.sleepTimeout; }
void Screen::SetSleepTimeout(int v) { E().settings.sleepTimeout = v; }

bool AudioListener::pause() { return E().settings.audioPause; }
void AudioListener::SetPause(bool p) { E().settings.audioPause = p; }
float AudioListener::volume() { return E().settings.audioVolume; }
void AudioListener::SetVolume(float v) { E().settings.audioVolume = std::clamp(v, 0.0f, 1.0f); }

void Handheld::Vibrate() {
    // The vibrate callback is optional; when none is set the call does nothing.
    if (E().settings.vibrate) E().settings.vibrate();
}

// ---- Resources ----
ResourceRegistry& CurrentResources() { return E().resources; }

// Looks in the entries first, then asks the loader registered for the type and stores what it
// makes, so later requests share the same object. The type is part of the key, so one path can
// hold resources of several types.
std::shared_ptr<void> ResourceRegistry::LoadErased(const std::string& path, std::type_index type) {
    auto it = entries_.find(Key{path, type});
    if (it != entries_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader != loaders_.end()) {
        // A null result is not stored, so the next request for the same path runs the loader
        // again.
        if (auto made = loader->second(path)) {
            entries_[Key{path, type}] = made;
            return made;
        }
    }
    // Reached both when the type has no loader and when its loader made nothing; callers must
    // handle the null.
    Debug::LogError("resource not found: \"" + path + "\"");
    return nullptr;
}

void Resources::AddPrefab(const std::string& path, Prefab prefab) {
    CurrentResources().Add<Prefab>(path, std::make_shared<Prefab>(std::move(prefab)));
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& e = E();
    // Components added by build wait to wake until the batch ends, so when they wake the whole
    // prefab exists. Batches count their depth, so build may instantiate further prefabs itself.
    e.BeginBatch();
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    // A prefab without a build function gives an object holding just its transform.
    if (prefab.build) prefab.build(*root);
    e.EndBatch();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    Engine& e = E();
    e.BeginBatch();
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(*root);
    // The pose is set after build, so it replaces whatever build gave the root, and before
    // EndBatch, so waking components already see the final position and rotation.
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    e.EndBatch();
    return root;
}

// ---- Scenes ----
void SceneManager::Register(const std::string& name, int buildIndex, std::function<void()> build) {
    E().RegisterScene({name, buildIndex, std::move(build)});
}
bool SceneManager::IsRegistered(const std::string& name) {
    for (auto& d : E().SceneDefinitions())
        if (d.name == name) return true;
    return false;
}
// Makes the same request as LoadSceneAsync and drops the operation it returns, so a caller that
// wants to follow the load should use the async form. The -1 means that no build index is given.
void SceneManager::LoadScene(const std::string& name) { E().RequestLoad(name, -1); }
void SceneManager::LoadScene(int buildIndex) { E().RequestLoad("", buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) { return E().RequestLoad(name, -1); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return E().RequestLoad("", buildIndex); }
Scene SceneManager::GetActiveScene() { return E().activeScene(); }
std::vector<SceneDefinition> SceneManager::RegisteredScenes() {
    // A copy, so sorting leaves the engine's registration order alone.
    auto defs = E().SceneDefinitions();
    std::sort(defs.begin(), defs.end(), [](const SceneDefinition& a, const SceneDefinition& b) {
        // Scenes with a negative build index sort as 2^30 and so come after the indexed ones:
        // indices 2, -1, 0 come out as 0, 2, -1. Equal indices are ordered by name, which keeps
        // the result independent of registration order.
        int ai = a.buildIndex < 0 ? 1 << 30 : a.buildIndex, bi = b.buildIndex < 0 ? 1 << 30 : b.buildIndex;
        return ai != bi ? ai < bi : a.name < b.name;
    });
    return defs;
}
// Counts just the scenes with a build index of 0 or more, so it can be smaller than the size of
// RegisteredScenes.
int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& d : E().SceneDefinitions())
        if (d.buildIndex >= 0) ++n;
    return n;
}
void SceneManager::AddSceneLoaded(std::function<void(const Scene&)> cb) { E().AddSceneLoaded(std::move(cb)); }

}  // namespace tl

#pragma once
// One engine instance per game run (or per test): the object world, the frame loop and every piece of
// per-run state, singletons included, so a fresh engine is a fresh game.

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace tl {

enum class FramePhase {
    FrameStart,      // before anything else in a frame (platform bookkeeping)
    FixedStep,       // after each FixedUpdate pass (physics)
    PreUpdate,       // before Update (input events, UI events)
    PostLateUpdate,  // after LateUpdate (tweens, audio)
    Render,          // after destruction and scene loads
};

class Engine {
public:
    explicit Engine(uint32_t seed = 5489u);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();        // asserts there is one
    static Engine* TryCurrent();

    // Runs one frame of `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);

    TimeState time;
    RandomState random;
    InputState input;
    SettingsState settings;
    ResourceRegistry resources;

    // Per-engine state of any type: made on first use, destroyed with the engine (after all objects).
    template <class T>
    T& Global() {
        auto it = globals_.find(typeid(T));
        if (it == globals_.end()) {
            auto holder = std::make_shared<T>();
            it = globals_.emplace(typeid(T), std::static_pointer_cast<void>(holder)).first;
            globalOrder_.push_back(it->second);
        }
        return *static_cast<T*>(it->second.get());
    }
    // The live instance of a singleton component type (null when none or destroyed).
    template <class T>
    Ref<T>& Singleton() { return Global<SingletonSlot<T>>().ref; }

    // Plug-in work at a frame phase, in registration order. Returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> work);
    void RemoveSystem(int id);

    // ---- object world ----
    void DestroyNow(Object* object);  // immediate destruction (engine use)
    void DestroyObject(Object* object, float delay);
    void MarkSurvivor(GameObject* object);
    std::vector<GameObject*> AllObjects(bool includeInactive) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots(int sceneHandle) const;
    int activeSceneHandle() const { return activeScene_.handle; }
    static constexpr int kSurvivorScene = -1;

    // While a batch is open, new components wait to wake until the whole batch exists.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // ---- scenes ----
    void RegisterScene(SceneDefinition def);
    const std::vector<SceneDefinition>& SceneDefinitions() const { return sceneDefs_; }
    std::shared_ptr<AsyncOperation> RequestLoad(const std::string& name, int buildIndex);
    const Scene& activeScene() const { return activeScene_; }
    void AddSceneLoaded(std::function<void(const Scene&)> callback) { sceneLoaded_.push_back(std::move(callback)); }
    void LoadSceneNow(const std::string& name, int buildIndex);  // for tests and the runner's first scene

    // ---- timed calls and coroutines ----
    void AddInvoke(Component* owner, std::function<void()> call, float delay, float repeat);
    bool HasInvokes(const Component* owner) const;
    Coroutine StartCoroutine(Component* owner, Task task);
    void StopCoroutine(const Coroutine& c);
    void StopCoroutines(const Component* owner);

private:
    template <class T>
    struct SingletonSlot {
        Ref<T> ref;
    };
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Invocation {
        std::weak_ptr<ObjectLife> owner;
        double due;
        float repeat;
        uint64_t order;
        std::function<void()> call;
    };
    struct RunningCoroutine {
        std::weak_ptr<ObjectLife> owner;
        const Component* ownerPtr;
        Task task;
        std::shared_ptr<CoroutineState> state;
        int lastFrame;  // frame in which it last ran, so a NextFrame wait spans a whole frame
    };
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> work;
    };
    struct PendingDestroy {
        std::weak_ptr<ObjectLife> target;
        double due;
    };
    struct PendingLoad {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
    };

    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunHook(unsigned flag);
    void RunInvokes();
    void RunCoroutines();
    bool ResumeCoroutine(RunningCoroutine& rc);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void DestroyTree(GameObject* object);
    void DetachComponentFromLists(Component* c);
    void CompactHookLists();

    // Called by GameObject/Component.
    void OnComponentAdded(Component* c);
    void WakeComponent(Component* c);
    void ComponentActivated(Component* c);    // became enabled and active
    void ComponentDeactivated(Component* c);  // disabled or made inactive
    std::vector<std::unique_ptr<GameObject>>& RootList(int sceneHandle);
    void AdoptRoot(std::unique_ptr<GameObject> object, int sceneHandle);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);

    std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
    std::vector<std::shared_ptr<void>> globalOrder_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;

    std::vector<std::unique_ptr<GameObject>> sceneRoots_;
    std::vector<std::unique_ptr<GameObject>> survivorRoots_;
    std::vector<Component*> hookLists_[3];
    bool hookListsDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Component*> pendingWake_;
    int batchDepth_ = 0;

    std::vector<Invocation> invokes_;
    uint64_t invokeOrder_ = 0;
    std::vector<RunningCoroutine> coroutines_;
    std::vector<PendingDestroy> destroys_;

    std::vector<SceneDefinition> sceneDefs_;
    std::vector<std::function<void(const Scene&)>> sceneLoaded_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    Scene activeScene_{"", -1, 0};
    int nextSceneHandle_ = 1;
    bool destroyingAll_ = false;

    Engine* previous_ = nullptr;
};

}  // namespace tl

/*
 * Drives the game frame by frame and owns its objects, systems, timed calls, coroutines and
 * scenes. Step advances the clocks, then runs starts, fixed steps, Update, timed calls, coroutines
 * and LateUpdate in that order, and after them carries out queued destroys and a pending scene
 * load. Hooks may add, disable or destroy components while a list is being walked, so hook list
 * entries are set to null and removed later, and owners are looked up through weak handles.
 * g_current names the engine whose code is running; Step and the destructor set it and hand it
 * back.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace tl {

namespace {
Engine* g_current = nullptr;
}

// previous_ takes the outer engine before the body replaces it, so engines nest and have to be
// destroyed in reverse order of creation.
Engine::Engine(uint32_t seed) : random(seed), previous_(g_current) {
    g_current = this;
    settings.vibrate = [this] {
        ++settings.vibrationCount;
        Debug::Log("vibrate (no vibration device)");
    };
}

Engine::~Engine() {
    g_current = this;
    destroyingAll_ = true;
    pendingLoad_.reset();
    std::vector<GameObject*> roots;
    for (auto& r : sceneRoots_) roots.push_back(r.get());
    for (auto& r : survivorRoots_) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyTree(r);
    // Coroutine frames and pending calls go while systems and globals still exist, since what they
    // captured may refer to them.
    coroutines_.clear();
    invokes_.clear();
    systems_.clear();
    globals_.clear();
    while (!globalOrder_.empty()) globalOrder_.pop_back();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

int Engine::AddSystem(FramePhase phase, std::function<void()> work) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(work)});
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) s.work = nullptr;
}

// The size is read again each round, so a system added to this phase during the pass still gets
// its turn. The copy of `work` survives if the vector moves or the system removes itself.
void Engine::RunSystems(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase && systems_[i].work) {
            auto work = systems_[i].work;  // a system may add systems while it runs
            work();
        }
}

void Engine::Step(float realDt) {
    Engine* outer = g_current;
    g_current = this;
    if (realDt < 0) realDt = 0;
    ++time.frameCount;
    time.unscaledDeltaTime = realDt;
    // The cap and scale apply to game time only: with a maximum of 0.1 and a scale of 0.5, a 0.3 s
    // frame gives deltaTime 0.05 while unscaledTime gains 0.3.
    time.deltaTime = std::min(realDt, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += realDt;
    time.realtimeSinceStartup += realDt;

    RunSystems(FramePhase::FrameStart);
    RunStarts();

    time.fixedAccumulator += time.deltaTime;
    // Runs as many fixed steps as fit and carries the rest over: 0.05 s with a step of 0.02 gives
    // two steps and leaves 0.01. The small tolerance keeps rounding from pushing a step into the
    // next frame.
    while (time.fixedAccumulator + 1e-7 >= time.fixedDeltaTime) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        RunHook(kHookFixedUpdate);
        RunSystems(FramePhase::FixedStep);
        time.inFixedStep = false;
    }

    input.UpdateAxes(realDt);
    RunSystems(FramePhase::PreUpdate);
    // Again, because fixed steps and PreUpdate systems may have enabled components, and RunHook
    // skips those not yet started.
    RunStarts();
    RunHook(kHookUpdate);
    RunInvokes();
    RunCoroutines();
    RunHook(kHookLateUpdate);
    RunSystems(FramePhase::PostLateUpdate);
    // Destroys and loads wait until the hook passes are over. Both can leave null entries in the
    // hook lists, so compaction follows them, and Render systems run after the dead objects are
    // gone.
    ProcessDestroys();
    ProcessSceneLoad();
    CompactHookLists();
    RunSystems(FramePhase::Render);
    input.EndFrame();
    g_current = outer ? outer : this;
}

// ---- components ----

void Engine::OnComponentAdded(Component* c) {
    // While a batch is open, components only queue up, so their Awake runs when the whole group
    // exists.
    if (batchDepth_ > 0) {
        pendingWake_.push_back(c);
        return;
    }
    WakeComponent(c);
}

void Engine::EndBatch() {
    assert(batchDepth_ > 0);
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> wake;
    wake.reserve(pendingWake_.size());
    for (Component* c : pendingWake_) wake.emplace_back(c);
    pendingWake_.clear();
    for (auto& r : wake)
        if (Component* c = r.get()) WakeComponent(c);
}

void Engine::WakeComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (!go || !go->activeInHierarchy() || c->destroyPending()) return;
    Ref<Component> alive(c);
    if (!c->awoken_) {
        // Set before the call so that waking again from inside Awake does not run it twice. The
        // conditions are tested once more afterwards because Awake may destroy, disable or
        // deactivate.
        c->awoken_ = true;
        c->Awake();
    }
    if (alive && c->enabled_ && go->activeInHierarchy() && !c->enabledCalled_) ComponentActivated(c);
}

void Engine::ComponentActivated(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    for (int i = 0; i < 3; ++i)
        if (c->hooks_ & (1u << i)) hookLists_[i].push_back(c);
    Ref<Component> alive(c);
    c->OnEnable();
    // Queued even if OnEnable switched it off again; RunStarts checks that. A component toggled
    // before its first Start may be queued twice, and started_ makes the second entry do nothing.
    if (alive && !c->started_) pendingStarts_.emplace_back(c);
}

void Engine::ComponentDeactivated(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    DetachComponentFromLists(c);
    c->OnDisable();
}

void Engine::DetachComponentFromLists(Component* c) {
    for (int i = 0; i < 3; ++i) {
        if (!(c->hooks_ & (1u << i))) continue;
        for (auto& entry : hookLists_[i])
            if (entry == c) {
                // Null instead of erase, because RunHook may be walking this list;
                // CompactHookLists removes the gaps later.
                entry = nullptr;
                hookListsDirty_ = true;
            }
    }
}

void Engine::CompactHookLists() {
    if (!hookListsDirty_) return;
    for (auto& list : hookLists_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    hookListsDirty_ = false;
}

// Repeats until the queue stays empty, as a Start may enable further components. One that is
// disabled when its turn comes is dropped with started_ still false, so enabling it queues it
// again.
void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunHook(unsigned flag) {
    int index = flag == kHookUpdate ? 0 : (flag == kHookLateUpdate ? 1 : 2);
    auto& list = hookLists_[index];
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (index) {
            case 0: c->Update(); break;
            case 1: c->LateUpdate(); break;
            default: c->FixedUpdate(); break;
        }
    }
}

// ---- timed calls ----

void Engine::AddInvoke(Component* owner, std::function<void()> call, float delay, float repeat) {
    invokes_.push_back({owner->life(), time.time + std::max(0.0f, delay), repeat, invokeOrder_++, std::move(call)});
}

bool Engine::HasInvokes(const Component* owner) const {
    for (const auto& inv : invokes_) {
        auto life = inv.owner.lock();
        if (life && life->object == owner) return true;
    }
    return false;
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    std::vector<Invocation> due;
    std::vector<Invocation> keep;
    keep.reserve(invokes_.size());
    for (auto& inv : invokes_) {
        auto life = inv.owner.lock();
        if (!life || !life->object) continue;  // owner gone: the call dies with it
        if (inv.due <= time.time + 1e-9) due.push_back(std::move(inv));
        else keep.push_back(std::move(inv));
    }
    // Put back before any call runs, so a call that schedules another one adds to the kept list,
    // and that one waits for the next pass even with no delay.
    invokes_ = std::move(keep);
    std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& inv : due) {
        auto life = inv.owner.lock();
        if (!life || !life->object) continue;
        inv.call();
        if (inv.repeat > 0) {
            life = inv.owner.lock();
            if (life && life->object) {
                // Counts from the due time to hold the rhythm, and jumps ahead when that is
                // already past: due 1.0, repeat 0.5, now 1.7 gives 2.2 rather than 1.5.
                inv.due += inv.repeat;
                if (inv.due <= time.time) inv.due = time.time + inv.repeat;
                invokes_.push_back(std::move(inv));
            }
        }
    }
}

// ---- coroutines ----

namespace {
// Game waits follow the scaled clock and stand still at a time scale of 0; real waits do not. The
// other kinds need no time.
double WakeTimeFor(const WaitRequest& w, const TimeState& t) {
    switch (w.kind) {
        case WaitKind::GameSeconds: return t.time + w.seconds;
        case WaitKind::RealSeconds: return t.unscaledTime + w.seconds;
        default: return 0.0;
    }
}
}  // namespace

Coroutine Engine::StartCoroutine(Component* owner, Task task) {
    if (!task.valid()) return {};
    auto state = std::make_shared<CoroutineState>();
    task.handle().promise().state = state;
    state->resume = task.handle();
    // The current frame number keeps RunCoroutines from resuming it again in the frame that
    // started it.
    RunningCoroutine rc{owner->life(), owner, std::move(task), state, time.frameCount};
    Coroutine handle{state};
    coroutines_.push_back(std::move(rc));
    // Runs at once up to its first wait, like the familiar engine.
    auto resume = state->resume;
    resume.resume();
    if (!state->finished) state->wakeTime = WakeTimeFor(state->wait, time);
    return handle;
}

void Engine::StopCoroutine(const Coroutine& c) {
    // Only a mark: the frame is destroyed at the end of RunCoroutines, so a coroutine can stop
    // itself while it runs.
    if (auto s = c.state().lock()) s->stopped = true;
}

void Engine::StopCoroutines(const Component* owner) {
    for (auto& rc : coroutines_)
        if (rc.ownerPtr == owner) rc.state->stopped = true;
}

bool Engine::ResumeCoroutine(RunningCoroutine& rc) {
    // Resuming may start coroutines and move `rc`: hold the state itself, not the vector entry.
    std::shared_ptr<CoroutineState> keep = rc.state;
    auto& s = *keep;
    if (rc.lastFrame >= time.frameCount) return false;
    bool ready = false;
    switch (s.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::GameSeconds: ready = time.time + 1e-9 >= s.wakeTime; break;
        case WaitKind::RealSeconds: ready = time.unscaledTime + 1e-9 >= s.wakeTime; break;
        case WaitKind::Until: ready = s.wait.condition && s.wait.condition(); break;
    }
    if (!ready) return false;
    rc.lastFrame = time.frameCount;  // before resuming, while `rc` is still in place
    // Cleared before resuming, because the coroutine writes its next wait while it runs and that
    // must survive.
    s.wait = {};
    s.resume.resume();
    if (!s.finished) s.wakeTime = WakeTimeFor(s.wait, time);
    return true;
}

void Engine::RunCoroutines() {
    if (coroutines_.empty()) return;
    const size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Resuming may start new coroutines (appended) and so move the vector: index, never hold a reference.
        auto life = coroutines_[i].owner.lock();
        if (!life || !life->object) continue;
        if (coroutines_[i].state->finished || coroutines_[i].state->stopped) continue;
        ResumeCoroutine(coroutines_[i]);
    }
    // Erasing waits until the loop is over so indices stay valid; dropping an entry destroys its
    // Task and with it the coroutine's locals.
    coroutines_.erase(std::remove_if(coroutines_.begin(), coroutines_.end(),
                                     [](const RunningCoroutine& rc) {
                                         auto life = rc.owner.lock();
                                         return !life || !life->object || rc.state->finished || rc.state->stopped;
                                     }),
                      coroutines_.end());
}

// ---- destruction ----

void Engine::DestroyObject(Object* object, float delay) {
    if (!object) return;
    destroys_.push_back({object->life(), time.time + std::max(0.0f, delay)});
}

// Destroys a game object with its whole tree, or one component alone. destroyPending_ is set
// before the hooks run, so destroying the same object again from inside OnDisable or OnDestroy
// returns at once.
void Engine::DestroyNow(Object* object) {
    if (!object || object->destroyPending_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    GameObject* owner = c->gameObject();
    if (c == owner->transform()) {
        Debug::LogError("a Transform cannot be destroyed on its own; destroy its game object");
        return;
    }
    c->destroyPending_ = true;
    StopCoroutines(c);
    ComponentDeactivated(c);
    if (c->awoken_) c->OnDestroy();
    DetachComponentFromLists(c);
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        auto dying = std::move(*it);
        list.erase(it);
    }
}

// Works in passes over the whole tree: all are marked, then the enabled components are
// deactivated, and only then does OnDestroy run on those that were awake. After that the tree is
// unlinked from its parent or root list, and `owned` frees it on return.
void Engine::DestroyTree(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::vector<GameObject*> all;
    object->CollectSelfAndDescendants(all, true);
    for (GameObject* g : all) g->destroyPending_ = true;
    for (GameObject* g : all)
        for (auto& c : g->components_) {
            c->destroyPending_ = true;
            ComponentDeactivated(c.get());
        }
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (c->awoken_) c->OnDestroy();
    for (GameObject* g : all)
        for (auto& c : g->components_) DetachComponentFromLists(c.get());
    // Unlink and free.
    std::unique_ptr<GameObject> owned;
    if (Transform* p = object->transform()->parent()) {
        GameObject* pg = p->gameObject();
        auto& kids = pg->children_;
        auto it = std::find_if(kids.begin(), kids.end(), [object](const auto& k) { return k.get() == object; });
        if (it != kids.end()) {
            owned = std::move(*it);
            kids.erase(it);
        }
        auto& tk = p->children_;
        tk.erase(std::remove(tk.begin(), tk.end(), object->transform()), tk.end());
        p->MarkDirty();
    } else {
        owned = ReleaseRoot(object);
    }
}

void Engine::ProcessDestroys() {
    // Destroying may queue more objects; those already due go in the same frame, and the loop ends
    // when just future ones are left.
    while (!destroys_.empty()) {
        std::vector<PendingDestroy> now;
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_) (d.due <= time.time + 1e-9 ? now : later).push_back(std::move(d));
        destroys_ = std::move(later);
        if (now.empty()) break;
        for (auto& d : now) {
            auto life = d.target.lock();
            if (life && life->object) DestroyNow(life->object);
        }
    }
}

// ---- roots and survivors ----

std::vector<std::unique_ptr<GameObject>>& Engine::RootList(int sceneHandle) {
    return sceneHandle == kSurvivorScene ? survivorRoots_ : sceneRoots_;
}

const std::vector<std::unique_ptr<GameObject>>& Engine::Roots(int sceneHandle) const {
    return sceneHandle == kSurvivorScene ? survivorRoots_ : sceneRoots_;
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> object, int sceneHandle) {
    std::vector<GameObject*> all;
    object->CollectSelfAndDescendants(all, true);
    for (GameObject* g : all) g->scene_ = sceneHandle;
    RootList(sceneHandle).push_back(std::move(object));
}

std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject* object) {
    for (auto* list : {&sceneRoots_, &survivorRoots_}) {
        auto it = std::find_if(list->begin(), list->end(), [object](const auto& r) { return r.get() == object; });
        if (it != list->end()) {
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::MarkSurvivor(GameObject* object) {
    if (!object) return;
    // A child cannot survive alone, so the whole tree it belongs to moves to the survivor list,
    // which LoadSceneNow leaves alone.
    GameObject* root = object->transform()->root()->gameObject();
    if (root->scene_ == kSurvivorScene) return;
    auto owned = ReleaseRoot(root);
    if (owned) AdoptRoot(std::move(owned), kSurvivorScene);
}

std::vector<GameObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto* list : {&sceneRoots_, &survivorRoots_})
        for (const auto& r : *list) r->CollectSelfAndDescendants(out, includeInactive);
    return out;
}

// ---- scenes ----

void Engine::RegisterScene(SceneDefinition def) {
    for (auto& d : sceneDefs_)
        if (d.name == def.name) {
            d = std::move(def);
            return;
        }
    sceneDefs_.push_back(std::move(def));
}

// A non-empty name decides alone; with an empty one the build index does. Nothing loads here: the
// request replaces one still waiting and is carried out by ProcessSceneLoad.
std::shared_ptr<AsyncOperation> Engine::RequestLoad(const std::string& name, int buildIndex) {
    const SceneDefinition* def = nullptr;
    for (auto& d : sceneDefs_)
        if ((!name.empty() && d.name == name) || (name.empty() && d.buildIndex == buildIndex && buildIndex >= 0)) def = &d;
    if (!def) {
        Debug::LogError(name.empty() ? "Scene with build index " + std::to_string(buildIndex) + " is not registered"
                                     : "Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{def->name, def->buildIndex, op});
    return op;
}

void Engine::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    pendingLoad_->op->progress = std::max(pendingLoad_->op->progress, 0.9f);
    if (!pendingLoad_->op->allowSceneActivation) return;
    // Moved out first, so that a load requested by the builder or a callback is kept for a later
    // frame.
    auto load = std::move(pendingLoad_);
    LoadSceneNow(load->name, load->buildIndex);
    load->op->progress = 1.0f;
    load->op->isDone = true;
}

void Engine::LoadSceneNow(const std::string& name, int buildIndex) {
    const SceneDefinition* def = nullptr;
    for (auto& d : sceneDefs_)
        if (d.name == name) def = &d;
    if (!def) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    std::vector<GameObject*> roots;
    for (auto& r : sceneRoots_) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyTree(r);
    activeScene_ = Scene{def->name, buildIndex >= 0 ? buildIndex : def->buildIndex, nextSceneHandle_++};
    auto build = def->build;  // the builder may register scenes
    // Batched so that Awake runs after the builder has made the whole scene.
    BeginBatch();
    if (build) build();
    EndBatch();
    Scene loaded = activeScene_;
    for (size_t i = 0; i < sceneLoaded_.size(); ++i) {
        auto cb = sceneLoaded_[i];
        cb(loaded);
    }
}

}  // namespace tl

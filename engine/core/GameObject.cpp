/*
 * Builds game objects, keeps their hierarchy and active state, and passes component requests on to
 * the current engine. A parent object owns its children and the engine owns the roots, while
 * transforms mirror the same tree with raw pointers. Activity flows downwards: a change in
 * SetActive is worked out against the parent, announced to the object's own components and then
 * handed to its children. Lookups by name or tag walk the engine's active objects. Invokes,
 * coroutines and destruction are handed to the engine, which does the timing.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tl {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// Components are popped one by one because std::vector does not promise an order when it clears.
// Create puts the transform at index 0, so the other components can still reach it while they are
// being destroyed.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// The returned pointer does not own the object; the parent or the engine does.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));  // private constructor
    GameObject* raw = owned.get();
    auto transform = std::make_unique<Transform>();
    raw->transform_ = transform.get();
    transform->gameObject_ = raw;
    // The transform is wired by hand and never passes through AttachComponent, so the engine is
    // not told of it and it has to be marked as awoken here.
    transform->awoken_ = true;
    raw->components_.push_back(std::move(transform));
    if (parent) {
        GameObject* pg = parent->gameObject();
        raw->scene_ = pg->scene_;
        raw->transform_->parent_ = parent;
        // Two child lists must stay in step: the transform's holds raw pointers for walking the
        // tree, the game object's holds the owning ones.
        parent->children_.push_back(raw->transform_);
        pg->children_.push_back(std::move(owned));
        // A child made under an inactive parent starts out inactive, with no deactivation notice
        // to its components.
        raw->activeInHierarchy_ = pg->activeInHierarchy_;
    } else {
        engine.AdoptRoot(std::move(owned), engine.activeSceneHandle());
    }
    return raw;
}

int GameObject::sceneHandle() const { return scene_; }

void GameObject::AttachComponent(std::unique_ptr<Component> c, unsigned hooks) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    // Comes last, so the engine receives a component that already has its owner, its hook flags
    // and its place in the list.
    Engine::Current().OnComponentAdded(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Activating a child of an inactive parent changes activeSelf_ alone: its state in the
    // hierarchy stays false and nothing wakes. It wakes later, when the parent is activated and
    // the update reaches it.
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive, true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, bool notify) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this value alone, so if it is unchanged the whole subtree can be
    // skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Objects waiting to be destroyed still update their flag and pass it on, but their own
    // components hear nothing.
    if (notify && !destroyPending()) {
        Engine& e = Engine::Current();
        Ref<GameObject> alive(this);
        // Snapshot: hooks may add components.
        std::vector<Ref<Component>> comps;
        for (auto& c : components_) comps.emplace_back(c.get());
        for (auto& r : comps) {
            // A hook may destroy a sibling component or this object; the refs then read null and
            // the remaining calls are skipped.
            Component* c = r.get();
            if (!c || !alive) continue;
            if (now) {
                e.WakeComponent(c);
            } else {
                // Deactivating the object ends its coroutines, and activating it again does not
                // restart them. Disabling a single component through SetEnabled makes no such
                // call.
                e.StopCoroutines(c);
                e.ComponentDeactivated(c);
            }
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (auto& k : children_) kids.emplace_back(k.get());
    // The flag is read afresh for each child, so if a hook in one child switches this object
    // again, the later children get the newer state.
    for (auto& k : kids)
        if (GameObject* g = k.get()) g->UpdateActiveInHierarchy(activeInHierarchy_, notify);
}

void GameObject::CollectSelfAndDescendants(std::vector<GameObject*>& out, bool includeInactive) const {
    // Nothing below an inactive object can be active, so the whole branch is dropped here.
    if (!includeInactive && !activeInHierarchy_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* t : transform_->children_) t->gameObject()->CollectSelfAndDescendants(out, includeInactive);
}

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    return Engine::Current().AllObjects(includeInactive);
}

GameObject* GameObject::Find(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        // "root/child/grandchild" path lookup
        auto slash = name.find('/');
        std::string rootName = name.substr(0, slash);
        // Several roots may share the name, so each is tried until one contains the rest of the
        // path: "a/b/c" looks for "b/c" under every active root called "a". The target's own
        // activity is checked too, since this list filters just the root.
        for (GameObject* g : AllGameObjects(false))
            if (!g->transform()->parent() && g->name == rootName)
                if (Transform* t = g->transform()->Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    for (GameObject* g : AllGameObjects(false))
        if (g->name == name) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    for (GameObject* g : AllGameObjects(false))
        if (g->tag == t) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    for (GameObject* g : AllGameObjects(false))
        if (g->tag == t) out.push_back(g);
    return out;
}

// ---- Component ----

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new value is kept even when nobody is notified, as for a component not yet attached to
    // an object.
    if (!gameObject_ || destroyPending()) return;
    Engine& e = Engine::Current();
    if (value) e.WakeComponent(this);
    else e.ComponentDeactivated(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::Invoke(std::function<void()> call, float seconds) {
    Engine::Current().AddInvoke(this, std::move(call), seconds, 0.0f);
}

void Component::InvokeRepeating(std::function<void()> call, float seconds, float repeatRate) {
    Engine::Current().AddInvoke(this, std::move(call), seconds, repeatRate);
}

bool Component::IsInvoking() const { return Engine::Current().HasInvokes(this); }

Coroutine Component::StartCoroutine(Task task) {
    // Only the object's activity counts, so a disabled component on an active object can still
    // start coroutines. A refused task is dropped and the caller gets an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return Engine::Current().StartCoroutine(this, std::move(task));
}

void Component::StopCoroutine(const Coroutine& coroutine) { Engine::Current().StopCoroutine(coroutine); }
void Component::StopAllCoroutines() { Engine::Current().StopCoroutines(this); }

// ---- Object ----

void Object::Destroy(Object* object, float delay) {
    if (object) Engine::Current().DestroyObject(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // Accepts a game object or any of its components; a component stands for its whole object.
    // Anything else is ignored.
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (go) Engine::Current().MarkSurvivor(go);
}

}  // namespace tl

/*
 * Lets game code attach components to scene objects and find them again by type. AddComponent
 * works out at compile time which per-frame hooks a type replaces and passes that mask, with the
 * new component, to AttachComponent. The searches differ in where they look (one object, a
 * subtree, the parent chain or the objects from AllGameObjects), but each ends in the dynamic_cast
 * scan of GetComponent or GetComponents. The template bodies follow the class because the
 * Component ones forward to GameObject and need it complete.
 */
#pragma once
// A named, tagged node of the scene: owns its components and (through its transform) its children.

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tl {

class Engine;
struct SceneRecord;

class GameObject : public Object {
public:
    // Creates an object under `parent` (or as a root of the active scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    int sceneHandle() const;  // the scene this object belongs to (-1 for the survivors' scene)

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Matches by dynamic_cast, so asking for a base class also finds components derived from it.
    // The first match in components_ order wins, and the result is a borrowed pointer, or null
    // when nothing matches.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Gives a reference to the live vector, not a copy, so a loop over it must not add or remove
    // components on this object.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over every live object, in the familiar engine's manner. Find and FindWithTag see active
    // objects only; FindObjectOfType sees active, enabled components.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static GameObject* FindGameObjectWithTag(const std::string& t) { return FindWithTag(t); }
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    // Private, so outside code has to go through Create.
    explicit GameObject(std::string n);
    void AttachComponent(std::unique_ptr<Component> c, unsigned hooks);
    void UpdateActiveInHierarchy(bool parentActive, bool notify);
    void CollectSelfAndDescendants(std::vector<GameObject*>& out, bool includeInactive) const;

    Transform* transform_ = nullptr;
    // Each component has its own heap allocation, so a T* from a lookup stays valid when this
    // vector grows.
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;  // same order as transform_->children_
    bool activeSelf_ = true;
    // activeInHierarchy() returns this stored flag without walking the parents, so it is only as
    // fresh as the last update.
    bool activeInHierarchy_ = true;
    int scene_ = 0;
};

// ---- template implementations ----

namespace detail {
// Naming an inherited member through &T::Update yields a pointer of the class that declares it.
// The type is therefore void (Component::*)() exactly when neither T nor a class between T and
// Component declares its own Update. An override must be accessible and not overloaded, or the
// decltype does not compile.
template <class T>
constexpr unsigned HookFlagsOf() {
    unsigned flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= kHookFixedUpdate;
    return flags;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, because owned is null afterwards. T's constructor has already
    // finished by the time AttachComponent runs.
    T* raw = owned.get();
    AttachComponent(std::move(owned), detail::HookFlagsOf<T>());
    return raw;
}

// Searches this object as well as its descendants, in the order CollectSelfAndDescendants lists
// them. The component's own enabled() is not tested here, unlike in FindObjectOfType.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    CollectSelfAndDescendants(all, includeInactive);
    for (GameObject* g : all)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    CollectSelfAndDescendants(all, includeInactive);
    std::vector<T*> out;
    for (GameObject* g : all)
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // The walk starts at this object's own transform, so a match here beats one on a parent.
    // Neither active nor enabled state is looked at.
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// These forwarders dereference gameObject_ without a test, so the component must already belong to
// an object.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

std::vector<GameObject*> AllGameObjects(bool includeInactive);

// includeInactive widens both filters at once: which objects are listed and whether disabled
// components count. The object list is built in full even if the first entry matches.
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* g : AllGameObjects(includeInactive))
        for (T* t : g->GetComponents<T>())
            if (includeInactive || t->enabled()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : AllGameObjects(includeInactive))
        for (T* t : g->GetComponents<T>())
            if (includeInactive || t->enabled()) out.push_back(t);
    return out;
}

}  // namespace tl

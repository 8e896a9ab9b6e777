#pragma once
// Behaviour attached to a game object. Override only the hooks you need: a component is visited in a
// frame phase only when its class overrides that hook, so idle components cost nothing per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace tl {

class GameObject;
class Transform;
class Collider;
struct ControllerColliderHit;

enum HookFlags : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // A timed call on game time: never cancelled, several may be pending, dropped if this component dies.
    void Invoke(std::function<void()> call, float seconds);
    template <class T>
    void Invoke(void (T::*member)(), float seconds) {
        T* self = static_cast<T*>(this);
        Invoke([self, member] { (self->*member)(); }, seconds);
    }
    void InvokeRepeating(std::function<void()> call, float seconds, float repeatRate);
    bool IsInvoking() const;

    Coroutine StartCoroutine(Task task);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

protected:
    friend class Engine;
    friend class GameObject;

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    unsigned hooks_ = 0;
};

}  // namespace tl

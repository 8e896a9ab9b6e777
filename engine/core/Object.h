#pragma once
// Base of everything that lives in a scene, and the weak handle that reads as null once it is gone.

#include <memory>
#include <string>
#include <type_traits>

namespace tl {

class Object;

// Shared between an object and its handles; cleared when the object is freed.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    bool destroyPending() const { return destroyPending_; }
    uint64_t instanceId() const { return reinterpret_cast<uintptr_t>(life_.get()); }

    // Destruction happens at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class Engine;
    bool destroyPending_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// A handle that never dangles: get() is null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_) {}

    T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { life_.reset(); }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace tl

#pragma once
// A list of callbacks fired by interface components (a button's onClick, a slider's onValueChanged).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace tl {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
    // The listener is skipped (and dropped) once `owner` has been destroyed.
    int AddListener(const Object* owner, Listener fn) { return Add(std::move(fn), owner ? owner->life() : nullptr); }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e.fn && e.Alive() ? 1 : 0;
        return n;
    }

    // Listeners added while it runs wait for the next call; removed ones are not called.
    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !e.fn || !e.Alive(); });
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!entries_[i].fn || !entries_[i].Alive()) continue;
            Listener fn = entries_[i].fn;  // the entry may go while it runs
            fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::weak_ptr<ObjectLife> owner;
        bool owned;
        bool Alive() const {
            if (!owned) return true;
            auto life = owner.lock();
            return life && life->object;
        }
    };
    int Add(Listener fn, std::shared_ptr<ObjectLife> owner) {
        int id = nextId_++;
        bool owned = owner != nullptr;
        entries_.push_back({id, std::move(fn), owner, owned});
        return id;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace tl

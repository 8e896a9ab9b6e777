#pragma once
// Where each landed fish is reported once the player keeps or releases it. The scene's quest and
// tournament controllers live outside the fishing library: they implement ICatchListener and register
// with the engine's CatchReports, and hear of a fish only while they are active and enabled.

#include <vector>

#include "engine/core/Object.h"

namespace tl {
class Component;
}

class ICatchListener {
public:
    virtual ~ICatchListener() = default;
    // One kept or released fish: catalogue species index and weight in kilograms.
    virtual void CheckQuestFishTarget(int /*fish_id*/, float /*fish_weight*/) {}     // the quest controller
    virtual void AddFishTournamentTarget(int /*fish_id*/, float /*fish_weight*/) {}  // the tournament controller
};

class CatchReports {
public:
    static CatchReports& Current();  // one registry per engine

    // `component` must also be an ICatchListener; it is forgotten by itself once destroyed.
    template <class T>
    void Register(T& component) {
        Add(&component, static_cast<ICatchListener*>(&component));
    }
    void Unregister(const ICatchListener& listener);

    // Every live, active and enabled listener's quest check first, then every tournament call.
    void ReportCatch(int fish_id, float fish_weight);

private:
    struct Entry {
        tl::Ref<tl::Component> owner;
        ICatchListener* listener = nullptr;  // the owner itself; valid while `owner` reads non-null
    };
    void Add(tl::Component* owner, ICatchListener* listener);
    std::vector<Entry> entries_;
};

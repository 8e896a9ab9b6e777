/*
 * Keeps listeners paired with the component that owns each one and passes a reported fish to those
 * whose owner is alive, active and enabled. Entries of destroyed owners are dropped in Add and
 * Unregister.
 */
#include "fishing/CatchReports.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

CatchReports& CatchReports::Current() { return tl::Engine::Current().Global<CatchReports>(); }

void CatchReports::Add(tl::Component* owner, ICatchListener* listener) {
    assert(owner && listener);
    // Pruned first, so a new listener at a destroyed one's address is not mistaken for a
    // duplicate.
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    for (const Entry& e : entries_)
        if (e.listener == listener) return;
    entries_.push_back({owner, listener});
}

void CatchReports::Unregister(const ICatchListener& listener) {
    std::erase_if(entries_, [&](const Entry& e) { return !e.owner || e.listener == &listener; });
}

void CatchReports::ReportCatch(int fish_id, float fish_weight) {
    // A copy: a listener may register or unregister others while it is told.
    const std::vector<Entry> entries = entries_;
    // Tested just before each call, since an earlier listener may have disabled this one.
    auto listening = [](const Entry& e) { return e.owner && e.owner->isActiveAndEnabled(); };
    for (const Entry& e : entries)
        if (listening(e)) e.listener->CheckQuestFishTarget(fish_id, fish_weight);
    for (const Entry& e : entries)
        if (listening(e)) e.listener->AddFishTournamentTarget(fish_id, fish_weight);
}

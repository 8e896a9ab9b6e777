/*
 * Registers the mask that woke last in the engine's singleton slot, where Instance() finds it.
 */
#include "ads/JADMask.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

JADMask* JADMask::Instance() { return tl::Engine::Current().Singleton<JADMask>().get(); }

void JADMask::Awake() { tl::Engine::Current().Singleton<JADMask>() = this; }

void JADMask::OnDestroy() {
    auto& slot = tl::Engine::Current().Singleton<JADMask>();
    // A newer mask may own the slot by now.
    if (slot.get() == this) slot.reset();
}

void JADMask::Hide() { gameObject()->SetActive(false); }

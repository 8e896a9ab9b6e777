/*
 * Fetches the fishing flags and hooks from the current engine by reference, so writes are shared.
 */
#include "fishing/FishingTypes.h"

#include "engine/core/Engine.h"
#include "fishing/FishingHooks.h"

FishingFlags& CurrentFishingFlags() { return tl::Engine::Current().Global<FishingFlags>(); }

FishingHooks& FishingHooks::Current() { return tl::Engine::Current().Global<FishingHooks>(); }

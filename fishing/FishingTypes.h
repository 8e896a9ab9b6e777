#pragma once
// The fishing scene's shared enumerations and the three flags every fishing component reads. The
// flags live in the current engine (one set per run or per test), reached through the static
// accessors FishManager::isTake(), FishManager::isCatch() and FishingScript::isZaczep().

namespace tl {
class Engine;
}

// The angler's state.
enum class FishingMode : int {
    Idle = 0,
    Walking = 1,
    Throwing = 2,       // long cast
    ThrowingLeft = 3,   // short side cast to the left
    ThrowingRight = 4,  // short side cast to the right
    Fishing = 5,        // tackle out or flying
    FishViewHook = 6,   // looking at a fish hanging on the hook
};

// Float tackle or spinning tackle; follows the bait in use.
enum class FishingMethod : int {
    Float = 0,
    Spinning = 1,
};

// The hooked fish's state.
enum class FishState : int {
    OnIdle = 0,       // no fish, or a landed fish held in the hands view
    OnWater = 1,      // hooked and fighting
    OnHook = 2,       // just lifted out (one frame)
    OnHookView = 3,   // hanging on the hook in front of the angler
    OnPodbierak = 4,  // in the landing net
    OnHands = 6,      // being moved into the hands view (one frame)
};

struct FishingFlags {
    bool isTake = false;    // a bite is under way and a strike can hook
    bool isCatch = false;   // a fish is hooked or landed and not yet kept or released
    bool isZaczep = false;  // the tackle is snagged
};

FishingFlags& CurrentFishingFlags();  // of tl::Engine::Current()

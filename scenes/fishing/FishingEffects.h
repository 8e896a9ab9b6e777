#pragma once
// The weather and water effects of a fishing scene, added once the lake and the angler exist: the five
// skies, the rain and the sun for the level manager (its weather entry is the location's scene id),
// splashes that grow with the splashing object, the splash probe that makes the tackle and a jumping
// fish splash where they go into the water, and the surface mark of a fighting fish.

#include <memory>

struct LocationDescription;

namespace tl {
class GameObject;
struct Prefab;
}  // namespace tl

void AddFishingEffects(const LocationDescription& location, tl::GameObject* angler);

// The rain object: streaks above the camera and ripples on the water (inactive until the weather wants it).
tl::GameObject* BuildRain();

// The splash template `base` with its particles sized by the splash's scale.
std::shared_ptr<tl::Prefab> ScaledSplash(std::shared_ptr<tl::Prefab> base);

#pragma once
// The rain object of a fishing scene: keeps its streaks (a particle system) above the main camera and
// sets rain ripples spreading on the water around the camera. Ripples land only where a
// ray from above meets the water first, never on the shore. Placement uses a generator of its own, so
// rain never disturbs the game's random numbers.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Transform;
struct Material;
}  // namespace tl

class RainShower : public tl::Component {
public:
    tl::Ref<tl::GameObject> water;               // the object tagged "Water" (found when unset)
    tl::Ref<tl::Transform> streaks;              // the falling streaks' emitter (a box emitting along its +Z)
    float height = 12.0f;                        // metres above the water the streaks start
    float ahead = 15.5f;                         // metres the streaks' box sits in front of the camera, so
                                                 // no streak falls right past the lens
    float rippleRadius = 14.0f;                  // ripples land within this many metres of the camera
    float rippleSeconds = 0.9f;                  // life of one ripple
    float rippleSize = 0.35f;                    // ripple radius at the end of its life, metres
    std::vector<tl::Ref<tl::GameObject>> ripples;  // ring objects placed in world space, recycled
    uint32_t seed = 7u;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    float RippleAge(size_t index) const;  // seconds into the ripple's life; negative: waiting for a place

private:
    struct RippleState {
        float age = 0.0f;
        std::shared_ptr<tl::Material> material;
    };
    void Init();  // at the first frame: the ripples are set by the scene after creation
    float Next01();
    void Place(size_t index);
    void Shape(size_t index);  // size and fade for the ripple's age
    std::vector<RippleState> state_;
    uint32_t rng_ = 7u;
    bool initialised_ = false;
};

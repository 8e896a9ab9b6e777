#pragma once
// A procedural model per catalogue species ("Models/Fish/N"): a shaped, coloured body with tail, fins,
// eyes and, where the species has them, barbels. The model is 15 units long head (+Z) to tail; its root
// scale along x is the species' size factor, which the fish controller multiplies by (weight + 1.22).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

struct Catalogue;
namespace tl {
class Transform;
}

void RegisterFishModels(const Catalogue& catalogue);

// Swings the tail of a fish model.
class TailWag : public tl::Component {
public:
    tl::Ref<tl::Transform> tail;
    float degrees = 14.0f;
    float hertz = 1.6f;
    void Update() override;

private:
    float phase_ = 0.0f;
};

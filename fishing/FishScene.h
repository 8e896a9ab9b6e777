#pragma once
// Lifts its object by 2 metres a second while any collider stays inside its trigger.

#include "engine/core/Component.h"

namespace tl {
class Collider;
}

class FishScene : public tl::Component {
public:
    static constexpr float kLiftSpeed = 2.0f;  // metres per second

    void OnTriggerStay(tl::Collider* other) override;

private:
    int liftedAtStep_ = -1;  // once per physics step, however many colliders stay
};

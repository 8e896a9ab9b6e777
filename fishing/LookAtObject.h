#pragma once
// Turns its object smoothly to look at a target, m_FollowSpeed being the share of the remaining turn
// made per second; without a target it turns back to the rotation it started with.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class Transform;
}

class LookAtObject : public tl::Component {
public:
    tl::Ref<tl::Transform> target;
    float m_FollowSpeed = 1.0f;

    void Awake() override;
    void Update() override;

private:
    tl::Quat startLocalRotation_ = tl::Quat::identity();
};

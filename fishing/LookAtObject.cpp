/*
 * Eases its rotation towards the goal by deltaTime * m_FollowSpeed of what is left: 0.02 s at
 * speed 5 covers a tenth. The clamp prevents overshooting on long frames.
 */
#include "fishing/LookAtObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace tl;

void LookAtObject::Awake() { startLocalRotation_ = transform()->localRotation(); }

void LookAtObject::Update() {
    Transform* t = transform();
    const float share = Mathf::Clamp01(Time::deltaTime() * m_FollowSpeed);
    if (!target) {
        t->SetLocalRotation(Quat::Slerp(t->localRotation(), startLocalRotation_, share));
        return;
    }
    const Vec3 dir = target->position() - t->position();
    // A target at the same position gives no direction to look in.
    if (dir.sqrMagnitude() < 1e-8f) return;
    t->SetRotation(Quat::Slerp(t->rotation(), Quat::LookRotation(dir), share));
}

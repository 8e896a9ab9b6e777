/*
 * Adds speed times the fixed step to the height on the first trigger call of each physics step, so
 * a 0.02 s step lifts 0.04 m.
 */
#include "fishing/FishScene.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

using namespace tl;

void FishScene::OnTriggerStay(Collider* other) {
    if (!other) return;
    const int step = PhysicsWorld::Get().stepCount();
    if (step == liftedAtStep_) return;
    liftedAtStep_ = step;
    transform()->SetPosition(transform()->position() + Vec3::up() * (kLiftSpeed * Time::fixedDeltaTime()));
}

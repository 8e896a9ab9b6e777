/*
 * Scales the particle systems under a splash once, in place, then schedules the object's
 * destruction.
 */
#include "fishing/SplashFx.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace tl;

void SplashFx::Start() {
    const float scale = std::max(transform()->lossyScale().x, 0.01f);
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        ps->startSize *= scale;
        ps->shapeRadius *= scale;
        // At scale 4 sizes grow 4 times but launch speed only 2 times.
        ps->startSpeed *= std::sqrt(scale);
    }
    Object::Destroy(gameObject(), lifeSeconds);
}

/*
 * Stores animation state by name in one component on the object. The setters go through
 * AnimatorOf, which adds that component when needed, while the getters only look for it, so
 * reading leaves the object unchanged. Triggers are kept as the frame number of their last firing,
 * so they expire without being cleared.
 */
#include "fishing/FishingAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace tl;

namespace {
constexpr size_t kTriggerLog = 64;
}

AnimationParameters* AnimatorOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* params = object->GetComponent<AnimationParameters>()) return params;
    return object->AddComponent<AnimationParameters>();
}

void AnimSetInteger(GameObject* object, const std::string& name, int value) {
    if (auto* params = AnimatorOf(object)) params->integers[name] = value;
}

int AnimGetInteger(GameObject* object, const std::string& name) {
    const auto* params = object ? object->GetComponent<AnimationParameters>() : nullptr;
    if (!params) return 0;
    auto it = params->integers.find(name);
    return it == params->integers.end() ? 0 : it->second;
}

void AnimSetBool(GameObject* object, const std::string& name, bool value) {
    if (auto* params = AnimatorOf(object)) params->booleans[name] = value;
}

bool AnimGetBool(GameObject* object, const std::string& name) {
    const auto* params = object ? object->GetComponent<AnimationParameters>() : nullptr;
    if (!params) return false;
    // A boolean of the same name wins over a trigger, even when it is false; the trigger is looked
    // up only if no such boolean was set.
    if (auto it = params->booleans.find(name); it != params->booleans.end()) return it->second;
    auto it = params->triggerFrames.find(name);
    return it != params->triggerFrames.end() && it->second == Time::frameCount();
}

void AnimSetTrigger(GameObject* object, const std::string& name) {
    auto* params = AnimatorOf(object);
    if (!params) return;
    params->triggerFrames[name] = Time::frameCount();
    // Drops the oldest name before adding, so the 65th trigger leaves 64 in the log.
    if (params->firedTriggers.size() >= kTriggerLog) params->firedTriggers.erase(params->firedTriggers.begin());
    params->firedTriggers.push_back(name);
}

void AnimSetSpeed(GameObject* object, float speed) {
    if (auto* params = AnimatorOf(object)) params->speed = speed;
}

void AnimSetEnabled(GameObject* object, bool enabled) {
    if (auto* params = AnimatorOf(object)) params->SetEnabled(enabled);
}

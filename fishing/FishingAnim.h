#pragma once
// The fishing objects' animation parameters ("FloatBehaviour", the arms' booleans, the fish
// container's triggers): every fishing class sets and reads them through these calls, so the
// animation controller behind them is swapped in one place. Until the engine has an animation
// controller, the parameters live in an AnimationParameters component made on first use; models
// read it to pose themselves.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tl {
class GameObject;
}

class AnimationParameters : public tl::Component {
public:
    std::map<std::string, int> integers;
    std::map<std::string, bool> booleans;
    std::map<std::string, int> triggerFrames;  // frame in which each trigger was last fired
    std::vector<std::string> firedTriggers;    // every trigger fired, oldest first (the last 64)
    float speed = 1.0f;
};

AnimationParameters* AnimatorOf(tl::GameObject* object);  // made on first use; null for no object
void AnimSetInteger(tl::GameObject* object, const std::string& name, int value);
int AnimGetInteger(tl::GameObject* object, const std::string& name);  // 0 when never set
void AnimSetBool(tl::GameObject* object, const std::string& name, bool value);
bool AnimGetBool(tl::GameObject* object, const std::string& name);  // a trigger reads true in the frame it fired
void AnimSetTrigger(tl::GameObject* object, const std::string& name);
void AnimSetSpeed(tl::GameObject* object, float speed);
void AnimSetEnabled(tl::GameObject* object, bool enabled);

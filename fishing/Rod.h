#pragma once
// Carried by every rod model: where its reel goes and how much line hangs from the tip at rest.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

class Rod : public tl::Component {
public:
    tl::Ref<tl::GameObject> reelContainer;  // where the reel model attaches
    float rod_line_lenght = 1.22f;          // metres of line from the rod tip to the tackle hanging at rest
};

#pragma once
// Clipping of a subtree to this object's rectangle (its screen-aligned bounds), for drawing and for the
// pointer. Mask also decides whether its own graphic shows; RectMask2D has no graphic of its own.

#include "engine/ui/UIBehaviour.h"

namespace tl {

class Mask : public UIBehaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public UIBehaviour {};

}  // namespace tl

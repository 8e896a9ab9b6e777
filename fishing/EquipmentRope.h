#pragma once
// What the equipment component sets on the line rope besides its nodes: where it starts, how it is
// drawn and whether it is seen. Like the controller's rope calls, each does nothing when the rope is gone.

#include <memory>

#include "fishing/FishingRope.h"

namespace tl {
class GameObject;
struct Material;
}  // namespace tl

class FishingScript;

LineRope EquipmentLineRope(const FishingScript* fishing);  // the controller's rope, else the scene's
void SetRopeStartAnchor(const LineRope& rope, tl::GameObject* anchor);  // and rebuild
void SetRopeMaterial(const LineRope& rope, const std::shared_ptr<tl::Material>& material);  // and rebuild
void SetRopeVisible(const LineRope& rope, bool visible);

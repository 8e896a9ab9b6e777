#include "fishing/EquipmentRope.h"

#include "fishing/FishingScript.h"

LineRope EquipmentLineRope(const FishingScript* fishing) {
    if (fishing && HasRope(fishing->rope)) return fishing->rope;
    return FindLineRope();
}

// The engine's rope component is not there yet: these have nothing to act on.
void SetRopeStartAnchor(const LineRope&, tl::GameObject*) {}
void SetRopeMaterial(const LineRope&, const std::shared_ptr<tl::Material>&) {}
void SetRopeVisible(const LineRope&, bool) {}

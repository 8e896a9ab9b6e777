/*
 * Applies start point, materials and visibility to the line rope; the first two need a rebuild,
 * visibility does not.
 */
#include "fishing/EquipmentRope.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"  // Rope.h needs the full type
#include "engine/rope/Rope.h"
#include "fishing/FishingScript.h"

LineRope EquipmentLineRope(const FishingScript* fishing) {
    if (fishing && HasRope(fishing->rope)) return fishing->rope;
    return FindLineRope();
}

void SetRopeStartAnchor(const LineRope& rope, tl::GameObject* anchor) {
    tl::Rope* r = rope.get();
    // An empty node list must stop here, before nodes[0] is touched.
    if (!r || !anchor || r->nodes.empty()) return;
    r->nodes[0].transform = anchor->transform();
    r->Rebuild();
}

void SetRopeMaterial(const LineRope& rope, const std::shared_ptr<tl::Material>& material) {
    tl::Rope* r = rope.get();
    if (!r) return;
    r->material = material;
    // Both materials are set before the single rebuild, so it sees the pair together.
    r->sectionMaterial = material;
    r->Rebuild();
}

void SetRopeVisible(const LineRope& rope, bool visible) {
    if (tl::Rope* r = rope.get()) r->SetVisible(visible);
}

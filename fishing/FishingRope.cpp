/*
 * Gives guarded access to single fields of the rope. Node turns a handle and an index into a
 * pointer, or null when the rope is gone or the index is out of range, and the node getters and
 * setters rest on it. The setters only store values; RebuildLineRope is a separate call, left to
 * the caller.
 */
#include "fishing/FishingRope.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"  // Rope.h needs it complete
#include "engine/rope/Rope.h"

using tl::Rope;

namespace {
// The pointer leads into the rope's own node list, so use it at once and don't keep it across
// changes to that list.
tl::RopeNode* Node(const LineRope& rope, int node) {
    Rope* r = rope.get();
    if (!r || node < 0 || static_cast<size_t>(node) >= r->nodes.size()) return nullptr;
    return &r->nodes[static_cast<size_t>(node)];
}
}  // namespace

LineRope FindLineRope() { return tl::GameObject::FindObjectOfType<Rope>(); }

bool HasRope(const LineRope& rope) { return rope.get() != nullptr; }

float RopeNodeLength(const LineRope& rope, int node) {
    const tl::RopeNode* n = Node(rope, node);
    return n ? n->length : 0.0f;
}

void SetRopeNodeLength(const LineRope& rope, int node, float metres) {
    if (tl::RopeNode* n = Node(rope, node)) n->length = metres;
}

int RopeNodeLinks(const LineRope& rope, int node) {
    const tl::RopeNode* n = Node(rope, node);
    return n ? n->linkCount : 0;
}

void SetRopeNodeLinks(const LineRope& rope, int node, int links) {
    if (tl::RopeNode* n = Node(rope, node)) n->linkCount = links;
}

float RopeDiameter(const LineRope& rope) { return rope ? rope->diameter : 0.0f; }

void SetRopeDiameterValue(const LineRope& rope, float diameter) {
    if (Rope* r = rope.get()) r->diameter = diameter;
}

float RopeFirstLinkSpeed(const LineRope& rope) {
    const Rope* r = rope.get();
    const tl::Rigidbody* body = r ? r->LinkBody(0, 0) : nullptr;
    return body ? body->velocity().magnitude() : 0.0f;
}

void RebuildLineRope(const LineRope& rope) {
    if (Rope* r = rope.get()) r->Rebuild();
}

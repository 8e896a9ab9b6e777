#pragma once
// What the fishing controller uses of the rope component that draws and simulates the line: node
// lengths and link counts, the diameter, the first link's speed, and the rebuild that keeps node
// positions. Node 0 runs from the line point to the float point, node 1 continues beyond it. Every
// call takes the handle as it is and does nothing (or reads 0) when the rope is gone.

#include "engine/core/Object.h"

namespace tl {
class Rope;
}

using LineRope = tl::Ref<tl::Rope>;

LineRope FindLineRope();  // the scene's line rope, or an empty handle
bool HasRope(const LineRope& rope);
float RopeNodeLength(const LineRope& rope, int node);
void SetRopeNodeLength(const LineRope& rope, int node, float metres);
int RopeNodeLinks(const LineRope& rope, int node);
void SetRopeNodeLinks(const LineRope& rope, int node, int links);
float RopeDiameter(const LineRope& rope);
void SetRopeDiameterValue(const LineRope& rope, float diameter);
float RopeFirstLinkSpeed(const LineRope& rope);  // m/s of node 0's first link
void RebuildLineRope(const LineRope& rope);

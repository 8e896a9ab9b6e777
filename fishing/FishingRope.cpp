#include "fishing/FishingRope.h"

// The engine's rope component is not there yet: the line reads as absent.
LineRope FindLineRope() { return {}; }
bool HasRope(const LineRope&) { return false; }
float RopeNodeLength(const LineRope&, int) { return 0.0f; }
void SetRopeNodeLength(const LineRope&, int, float) {}
int RopeNodeLinks(const LineRope&, int) { return 0; }
void SetRopeNodeLinks(const LineRope&, int, int) {}
float RopeDiameter(const LineRope&) { return 0.0f; }
void SetRopeDiameterValue(const LineRope&, float) {}
float RopeFirstLinkSpeed(const LineRope&) { return 0.0f; }
void RebuildLineRope(const LineRope&) {}

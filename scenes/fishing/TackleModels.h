#pragma once
// The procedural tackle of every catalogue entry, registered as resources under the catalogue's paths:
// rods ("Models/Rods/N": tapered blank on bones with rings, handle and reel seat, Rod and RodBend,
// "LinePoint" and "Attach" at the tip), reels (spool, rotor and crank that spin, the left hand on the
// crank), floats, hooks, baits and lures ("Models/Baits/N"; lures carry Lure and the tag "Lure"), and the
// line materials ("Materials/Lines/N").

#include "engine/core/Math.h"

struct Catalogue;

void RegisterTackleResources(const Catalogue& catalogue);

// Rod geometry the angler's rig is laid out around.
struct RodShape {
    float length;       // metres, butt to tip
    float buttRadius;
    float tipRadius;
    tl::Color blank;
    tl::Color handle;
    tl::Color wraps;    // ring wraps and the tip
    int rings;
    float bendFactor;
};
RodShape RodShapeFor(int rodId);

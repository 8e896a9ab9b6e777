#pragma once
// What each quality level (0 low .. 3 ultra) costs: the knobs the renderer turns per level.

namespace tl {

struct QualityProfile {
    float renderScale;        // fraction of the screen resolution the 3D views are drawn at
    int msaaSamples;          // 0: none
    float particleBudget;     // fraction of each system's maxParticles
    float detailDistanceScale;  // times the terrain's detailObjectDistance
    float treeDistanceScale;    // times the terrain's tree distances
    int waterCells;           // grid cells a side of a water surface
    bool waterRipples;        // per-pixel ripples on the water
    bool terrainDetail;       // grain on the ground near the camera
    float terrainLodScale;    // times the distances at which the ground gets coarser
    bool outlineBlur;         // soft glow (two blur passes) rather than a hard rim

    static QualityProfile ForLevel(int level);  // levels outside 0..3 are clamped
};

}  // namespace tl

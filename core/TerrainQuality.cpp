/*
 * Scales the active terrain's draw distances with the level: 2 gives 10 for the basemap and 20 for
 * the rest, while 0 also hides trees and foliage.
 */
#include "core/GameManager.h"
#include "engine/render/Terrain.h"

void ApplyTerrainQuality(int level) {
    tl::Terrain* terrain = tl::Terrain::activeTerrain();
    if (!terrain || !terrain->isActiveAndEnabled()) return;
    const float L = static_cast<float>(level);
    terrain->basemapDistance = L * 5.0f;
    terrain->detailObjectDistance = L * 10.0f;
    terrain->treeBillboardDistance = L * 10.0f;
    terrain->treeDistance = L * 10.0f;
    terrain->drawTreesAndFoliage = level != 0;
}

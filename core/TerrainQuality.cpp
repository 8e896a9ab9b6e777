#include "core/GameManager.h"

void ApplyTerrainQuality(int level) {
    (void)level;  // filled in once terrains exist
}

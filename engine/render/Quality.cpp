#include "engine/render/Quality.h"

#include <algorithm>

namespace tl {

QualityProfile QualityProfile::ForLevel(int level) {
    static constexpr QualityProfile kLevels[4] = {
        // scale  msaa  particles detail trees water ripples grain lod blur
        {0.5f, 0, 0.25f, 0.4f, 0.5f, 12, false, false, 0.6f, false},  // Low: half resolution, sparse effects
        {0.75f, 0, 0.5f, 0.7f, 0.75f, 20, true, true, 0.8f, true},    // Medium
        {1.0f, 0, 1.0f, 1.0f, 1.0f, 32, true, true, 1.0f, true},      // High: full resolution
        {1.0f, 4, 1.0f, 1.25f, 1.25f, 48, true, true, 1.6f, true},    // Ultra: 4x multisampling, farther detail
    };
    return kLevels[std::clamp(level, 0, 3)];
}

}  // namespace tl

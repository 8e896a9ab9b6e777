#pragma once
// The game's synthesised sounds, by resource name ("Sounds/<name>").

#include <span>

#include "tools/sfx/Dsp.h"

namespace tl::sfx {

struct SoundRecipe {
    const char* name;
    const char* description;
    Track (*make)(Rng& rng);
};

std::span<const SoundRecipe> Catalogue();

}  // namespace tl::sfx

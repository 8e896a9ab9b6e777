#pragma once
// Pictures of the fishing screen drawn in code: discs, rings, the reel crank, the ten tension bar
// frames, button plates and frames. Made once per engine and shared.

#include <memory>

#include "engine/core/Math.h"

namespace tl {
struct Sprite;
}

namespace hudart {

std::shared_ptr<tl::Sprite> Disc(int diameter, tl::Color fill, tl::Color border, float borderWidth);
std::shared_ptr<tl::Sprite> Ring(int diameter, float width, tl::Color color);
std::shared_ptr<tl::Sprite> Crank(int diameter);                 // wheel with spokes and a knob
std::shared_ptr<tl::Sprite> TensionFrame(int level);             // level 1..10 of 10 segments lit
std::shared_ptr<tl::Sprite> Plate(int width, int height, tl::Color fill, float radius);  // rounded rectangle
std::shared_ptr<tl::Sprite> Frame(int width, int height, float border);  // hollow white rectangle

}  // namespace hudart

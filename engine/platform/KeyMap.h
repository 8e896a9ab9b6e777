#pragma once
// SDL key codes to the engine's key codes.

#include <cstdint>

#include "engine/core/Input.h"

namespace tl {

KeyCode KeyFromSdl(int32_t sdlKeycode);  // KeyCode::None for keys the game does not know
int MouseButtonFromSdl(uint8_t sdlButton);  // 0 left, 1 right, 2 middle; -1 for others

}  // namespace tl

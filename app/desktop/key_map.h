#pragma once

#include <SDL.h>

#include "engine/input/key_code.h"

namespace desktop {

// The engine's key for an SDL key; KeyCode::None for keys the engine has no name for.
engine::KeyCode ToKeyCode(SDL_Keycode key);

}  // namespace desktop

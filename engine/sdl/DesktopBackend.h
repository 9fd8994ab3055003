#pragma once
#include <memory>

#include "engine/core/Backend.h"

namespace engine::sdl {

// The desktop backend: an SDL2 window drawing the render model, SDL input and SDL_mixer sound.
std::unique_ptr<Backend> CreateDesktopBackend();

} // namespace engine::sdl

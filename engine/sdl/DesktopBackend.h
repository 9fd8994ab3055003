#pragma once
#include <memory>

#include "engine/core/Backend.h"

namespace engine::sdl {

// The desktop backend: an SDL2 window drawing the render model, SDL input and SDL_mixer sound.
std::unique_ptr<Backend> CreateDesktopBackend();

} // namespace engine::sdl

// The backend module's entry point (see engine::BackendModule): a new desktop backend, owned by the
// caller, or null when the caller expects another interface version.
extern "C" engine::Backend* GemringCreateDesktopBackend(int interfaceVersion);

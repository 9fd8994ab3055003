#include "engine/sdl/DesktopBackend.h"

#include "engine/sdl/SdlBackend.h"

namespace engine::sdl {

std::unique_ptr<Backend> CreateDesktopBackend() { return std::make_unique<SdlBackend>(); }

} // namespace engine::sdl

#include "engine/sdl/DesktopBackend.h"

#include "engine/core/Log.h"

namespace engine::sdl {

std::unique_ptr<Backend> CreateDesktopBackend() {
    Log::Error("this build has no desktop backend yet; run with --headless");
    return nullptr;
}

} // namespace engine::sdl

/*
 * Makes the SDL backend, both for C++ callers and through an unmangled C function that dlsym can
 * find by its plain name.
 */
#include "engine/sdl/DesktopBackend.h"

#include "engine/runtime/BackendModule.h"
#include "engine/sdl/SdlBackend.h"

namespace engine::sdl {

std::unique_ptr<Backend> CreateDesktopBackend() { return std::make_unique<SdlBackend>(); }

} // namespace engine::sdl

extern "C" engine::Backend* GemringCreateDesktopBackend(int interfaceVersion) {
    if (interfaceVersion != engine::BackendModule::kInterfaceVersion) return nullptr;
    return engine::sdl::CreateDesktopBackend().release();
}

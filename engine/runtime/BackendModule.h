#pragma once
#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

// The desktop backend (window, drawing, input and sound through SDL) is built as a module of its
// own, opened only when a window is asked for: a headless run never maps SDL or the display and
// sound libraries behind it.
//
// The module is looked for beside the program (its own folder, as /proc/self/exe names it), then at
// the absolute path the build put it (GEMRING_BACKEND_MODULE_PATH, when defined). No other place is
// searched: no environment variable, working folder or loader search path. Once opened the module
// stays mapped for the rest of the process (backends made from it may live until exit).
//
// The module exports one C function, kEntryPoint, of type EntryPoint: it makes a backend when the
// interface version it was built with equals the one asked for, and returns null otherwise.
class BackendModule {
public:
    static constexpr const char* kFileName = "libgemring_sdl.so";
    static constexpr const char* kEntryPoint = "GemringCreateDesktopBackend";
    // Raised whenever Backend's virtual interface changes, so a module from another build is refused.
    static constexpr int kInterfaceVersion = 2;
    using EntryPoint = Backend* (*)(int interfaceVersion);

    // Opens the module and makes a desktop backend; null with the reason in `error` (the places
    // tried and what the loader said) when there is none.
    static std::unique_ptr<Backend> CreateDesktopBackend(std::string& error);
};

} // namespace engine

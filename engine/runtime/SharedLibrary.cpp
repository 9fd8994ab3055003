#include "engine/runtime/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary SharedLibrary::Open(const char* name, std::string& error) {
    SharedLibrary library;
    library.m_name = name;
    // Never closed: entry points found in it stay valid for the rest of the run.
    library.m_handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library.m_handle) {
        const char* why = ::dlerror();
        error = library.m_name + " cannot be loaded" + (why ? std::string(" (") + why + ")" : "");
    }
    return library;
}

void* SharedLibrary::Symbol(const char* symbol) const { return m_handle ? ::dlsym(m_handle, symbol) : nullptr; }

} // namespace engine

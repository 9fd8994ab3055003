/*
 * Fills the table of GL pointers by name, stopping at the first one missing.
 */
#include "engine/sdl/GlApi.h"

#include <SDL.h>

namespace engine::sdl {

bool GlApi::Load(std::string& missing) {
// The name is built from the list's short form: Viewport is looked up as "glViewport" and stored
// in the member Viewport.
#define GEMRING_GL_LOAD(ret, fn, args)                                           \
    fn = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #fn)); \
    if (!fn) {                                                                   \
        missing = "gl" #fn;                                                      \
        return false;                                                            \
    }
    GEMRING_GL_FUNCTIONS(GEMRING_GL_LOAD)
#undef GEMRING_GL_LOAD
    return true;
}

} // namespace engine::sdl

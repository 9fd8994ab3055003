#pragma once
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/GlApi.h"

namespace engine::sdl {

// Replays a DrawFrame with fixed-function OpenGL: positions arrive in clip space, so every matrix
// stays identity; textures modulate the vertex colour; depth tests with less-or-equal.
class GlFrameRenderer {
public:
    explicit GlFrameRenderer(const GlApi& gl) : m_gl(gl) {}

    // Draws `frame` into the current framebuffer; name 0 binds `white`. Returns the draw calls made.
    int Draw(const DrawFrame& frame, GLuint white);

private:
    void ApplyState(const DrawState& state, GLuint white);
    void SetViewport(const PixelRect& r);

    const GlApi& m_gl;
};

} // namespace engine::sdl

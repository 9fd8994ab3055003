/*
 * Turns a recorded command list into GL calls. Draw first sets the state shared by the whole frame
 * and points GL at the frame's vertices, then walks the commands in order: SetViewport confines
 * each to its rectangle, a clear is done on the spot, and a draw gets its own texture, blend and
 * depth state from ApplyState before its indices are sent.
 */
#include "engine/sdl/GlFrameRenderer.h"

#include <cstddef>

namespace engine::sdl {

void GlFrameRenderer::SetViewport(const PixelRect& r) {
    m_gl.Viewport(r.x, r.y, r.width, r.height);
    // glClear ignores the viewport but obeys the scissor box, so this is what keeps a clear inside
    // its own rectangle.
    m_gl.Scissor(r.x, r.y, r.width, r.height);
}

void GlFrameRenderer::ApplyState(const DrawState& state, GLuint white) {
    m_gl.BindTexture(GL_TEXTURE_2D, state.texture ? state.texture : white);
    switch (state.blend) {
    case BlendMode::Opaque: m_gl.Disable(GL_BLEND); break;
    case BlendMode::Alpha:
        m_gl.Enable(GL_BLEND);
        m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        m_gl.Enable(GL_BLEND);
        m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    if (state.depthTest) m_gl.Enable(GL_DEPTH_TEST);
    else m_gl.Disable(GL_DEPTH_TEST);
    m_gl.DepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
}

int GlFrameRenderer::Draw(const DrawFrame& frame, GLuint white) {
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
        m_gl.MatrixMode(mode);
        m_gl.LoadIdentity();
    }
    m_gl.MatrixMode(GL_MODELVIEW);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Disable(GL_LIGHTING);
    m_gl.Disable(GL_ALPHA_TEST);
    m_gl.ShadeModel(GL_SMOOTH);
    m_gl.Enable(GL_TEXTURE_2D);
    m_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Less-or-equal lets a second layer drawn at exactly the same positions pass the depth test
    // against the first.
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Enable(GL_SCISSOR_TEST);
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const DrawVertex* vertices = frame.vertices().data();
    constexpr GLsizei kStride = sizeof(DrawVertex);
    if (!frame.vertices().empty()) {
        m_gl.EnableClientState(GL_VERTEX_ARRAY);
        m_gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.EnableClientState(GL_COLOR_ARRAY);
        // Four floats a position: w is passed on, so GL does the perspective divide itself.
        m_gl.VertexPointer(4, GL_FLOAT, kStride, &vertices->x);
        m_gl.TexCoordPointer(2, GL_FLOAT, kStride, &vertices->u);
        m_gl.ColorPointer(4, GL_FLOAT, kStride, &vertices->r);
    }

    int calls = 0;
    for (const DrawFrame::Command& c : frame.commands()) {
        SetViewport(c.viewport);
        if (c.kind == DrawFrame::Command::Kind::Clear) {
            GLbitfield bits = 0;
            if (c.clearColor) {
                m_gl.ClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            if (c.clearDepth) {
                // glClear obeys the depth mask, and an earlier draw without depth writes leaves it
                // off; without this line the depth clear would do nothing.
                m_gl.DepthMask(GL_TRUE);
                m_gl.ClearDepth(1.0);
                bits |= GL_DEPTH_BUFFER_BIT;
            }
            m_gl.Clear(bits);
            continue;
        }
        ApplyState(c.state, white);
        m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                          frame.indices().data() + c.firstIndex);
        ++calls;
    }

    if (!frame.vertices().empty()) {
        m_gl.DisableClientState(GL_VERTEX_ARRAY);
        m_gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.DisableClientState(GL_COLOR_ARRAY);
    }
    m_gl.Disable(GL_SCISSOR_TEST);
    return calls;
}

} // namespace engine::sdl

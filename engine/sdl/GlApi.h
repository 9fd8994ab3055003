/*
 * Lists the OpenGL functions once, as rows of return type, name and arguments, and expands that
 * list wherever something is needed for each function. GlApi expands it into pointer members, and
 * GlApi::Load expands it again into the lookups that fill them. A new row therefore adds the
 * member and its lookup together, and also makes that function required, since Load fails when one
 * is missing. The argument list keeps its own parentheses so that its commas do not split it into
 * several macro arguments.
 */
#pragma once
#include <string>

#include <SDL_opengl.h>

namespace engine::sdl {

// The OpenGL 2.1 (compatibility) entry points the backend uses, looked up through SDL once a
// context is current, so the program does not link against a GL library itself.
#define GEMRING_GL_FUNCTIONS(X)                                                                             \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                             \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, Enable, (GLenum cap))                                                                           \
    X(void, Disable, (GLenum cap))                                                                          \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                       \
    X(void, ClearDepth, (GLdouble d))                                                                       \
    X(void, Clear, (GLbitfield mask))                                                                       \
    X(void, DepthMask, (GLboolean flag))                                                                    \
    X(void, DepthFunc, (GLenum func))                                                                       \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                                \
    X(void, BlendFunc, (GLenum src, GLenum dst))                                                            \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                                    \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                            \
    X(void, BindTexture, (GLenum target, GLuint texture))                                                   \
    X(void, TexImage2D,                                                                                     \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format, \
       GLenum type, const void* pixels))                                                                    \
    X(void, TexSubImage2D,                                                                                  \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,      \
       const void* pixels))                                                                                 \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                      \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param))                                            \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                       \
    X(void, EnableClientState, (GLenum array))                                                              \
    X(void, DisableClientState, (GLenum array))                                                             \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr))                      \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr))                    \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr))                       \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                   \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels)) \
    X(void, ReadBuffer, (GLenum mode))                                                                      \
    X(void, MatrixMode, (GLenum mode))                                                                      \
    X(void, LoadIdentity, (void))                                                                           \
    X(void, ShadeModel, (GLenum mode))                                                                      \
    X(void, Finish, (void))                                                                                 \
    X(GLenum, GetError, (void))                                                                             \
    X(const GLubyte*, GetString, (GLenum name))

// A table of plain pointers that owns nothing: copying it copies the addresses, and destroying it
// leaves the context alone. The members are null until Load runs. When Load fails on a fresh table
// the rows before the missing one are already set, so its return value must be checked and not a
// single member: with ReadPixels missing, Viewport is set while Finish is still null.
struct GlApi {
// The row for Clear becomes a member Clear, a pointer to a void function taking a GLbitfield,
// starting as null. APIENTRY is the calling convention GL functions use on the platform; the cast
// in Load repeats the same type, and the two must stay alike.
#define GEMRING_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // The helper macro is dropped right after use so that it does not reach files including this
    // one, while the list itself stays defined because Load expands it.
    GEMRING_GL_FUNCTIONS(GEMRING_GL_MEMBER)
#undef GEMRING_GL_MEMBER

    // Looks every entry point up in the current context. False, with the first missing name in
    // `missing`, when one is not there.
    bool Load(std::string& missing);
};

} // namespace engine::sdl

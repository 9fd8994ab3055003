#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector2.h"

namespace engine {
class Texture;
}

namespace engine::sdl {

// Gives the backend's name of a texture for a draw command. The texture is kept alive until the
// next frame starts, and uploaded (again, when its version changed) before the frame is drawn.
class TextureBinder {
public:
    // A texture's place on a shared page: page coordinate = offset + scale * uv. Geometry whose
    // coordinates stay within `slack` of the texture's [0, 1] square (in page units) draws the same
    // from the page; other geometry must bind the texture itself. A name of 0 means no page.
    struct Shared {
        std::uint32_t name = 0;
        Vector2 offset;
        Vector2 scale = Vector2::One();
        float slack = 0.0f;
    };

    virtual ~TextureBinder() = default;
    // The name to draw `texture` with; a null or empty texture gives 0 (untextured, white).
    virtual std::uint32_t Bind(const std::shared_ptr<Texture>& texture) = 0;
    // The texture's place on a shared page, when the backend keeps it on one.
    virtual Shared BindShared(const std::shared_ptr<Texture>& /*texture*/) { return {}; }
};

} // namespace engine::sdl

#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Texture;
}

namespace engine::sdl {

// Gives the backend's name of a texture for a draw command. The texture is kept alive until the
// next frame starts, and uploaded (again, when its version changed) before the frame is drawn.
class TextureBinder {
public:
    virtual ~TextureBinder() = default;
    // The name to draw `texture` with; a null or empty texture gives 0 (untextured, white).
    virtual std::uint32_t Bind(const std::shared_ptr<Texture>& texture) = 0;
};

} // namespace engine::sdl

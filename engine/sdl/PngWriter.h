#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// Writes 8-bit RGBA pictures as PNG files through libpng.
class PngWriter {
public:
    // Writes `width` x `height` pixels, four bytes each (R, G, B, A), rows from the top, to `path`.
    // False, with `error` set to the reason, when the size does not match the pixels or the file
    // cannot be written; a failed write leaves no partial file behind.
    static bool WriteRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error);
};

} // namespace engine::sdl

#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where render assets live: under the current world's content root (or the built-in content
// folder when no world exists), e.g. content/textures/NAME.png.
class ContentFiles {
public:
    static const std::filesystem::path& Root();
    // root / folder / (name + extension). A name that climbs out of its folder ("..", an absolute
    // path) gives an empty path.
    static std::filesystem::path Path(const std::string& folder, const std::string& name, const std::string& extension);
    // The whole file as bytes, at most DataFile::kMaxAssetBytes of a regular file; false with the
    // reason in `error` ("no such file", "is a folder, not a file", ...) when it cannot be read.
    static bool ReadAll(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string& error);
};

} // namespace engine

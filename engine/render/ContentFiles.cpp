/*
 * Builds paths for render assets from the names that fields hold, and reads whole files through
 * DataFile. Path works on text alone and does not ask the disk whether the file exists; a missing
 * file shows up when it is read or opened. An empty path means the name itself was refused, so
 * callers test for that first.
 */
#include "engine/render/ContentFiles.h"

#include <algorithm>

#include "engine/core/DataFile.h"
#include "engine/core/World.h"

namespace engine {

const std::filesystem::path& ContentFiles::Root() {
    if (World* w = World::CurrentOrNull()) return w->ContentRoot();
    return World::DefaultContentRoot();
}

std::filesystem::path ContentFiles::Path(const std::string& folder, const std::string& name,
                                         const std::string& extension) {
    // Asked for every asset a field names (also those already loaded), so the path is put
    // together as text and made once.
    if (name.empty() || name.front() == '/') return {};
    // Each part between slashes is compared whole, so "a/../b" is refused while "a..b" passes. The
    // last part ends at name.size(), which puts start past it and ends the loop.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) return {};
        start = end + 1;
    }
    const std::string& root = Root().native();
    std::string text;
    text.reserve(root.size() + folder.size() + name.size() + extension.size() + 2);
    text += root;
    if (!text.empty() && text.back() != '/') text += '/';
    if (!folder.empty()) {
        text += folder;
        text += '/';
    }
    text += name;
    text += extension;
    return std::filesystem::path(std::move(text));
}

bool ContentFiles::ReadAll(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string& error) {
    return DataFile::Read(path, DataFile::kMaxAssetBytes, out, error);
}

} // namespace engine

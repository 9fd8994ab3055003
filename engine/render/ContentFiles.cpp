#include "engine/render/ContentFiles.h"

#include <fstream>
#include <iterator>

#include "engine/core/World.h"

namespace engine {

std::filesystem::path ContentFiles::Root() {
    if (World* w = World::CurrentOrNull()) return w->ContentRoot();
    return GEMRING_CONTENT_DIR;
}

std::filesystem::path ContentFiles::Path(const std::string& folder, const std::string& name,
                                         const std::string& extension) {
    if (name.empty()) return {};
    const std::filesystem::path rel(name);
    if (rel.is_absolute() || rel.has_root_name()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    return Root() / folder / (name + extension);
}

bool ContentFiles::ReadAll(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace engine

#include "engine/render/ContentFiles.h"

#include "engine/core/DataFile.h"
#include "engine/core/World.h"

namespace engine {

std::filesystem::path ContentFiles::Root() {
    if (World* w = World::CurrentOrNull()) return w->ContentRoot();
    return World::DefaultContentRoot();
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

bool ContentFiles::ReadAll(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string& error) {
    return DataFile::Read(path, DataFile::kMaxAssetBytes, out, error);
}

} // namespace engine

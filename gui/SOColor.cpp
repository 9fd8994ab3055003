/*
 * Loads colour presets from JSON files and shares one object per file path. Only a fully read
 * preset enters the cache, so a failed load is tried again at the next call, while an edit to a
 * file already loaded goes unseen until ClearCache.
 */
#include "gui/SOColor.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ContentFiles.h"

namespace {
std::map<std::string, std::shared_ptr<SOColor>>& Cache() {
    static std::map<std::string, std::shared_ptr<SOColor>> cache;
    return cache;
}
} // namespace

std::shared_ptr<SOColor> SOColor::LoadAsset(const std::string& name, std::string& error) {
    const std::filesystem::path path = engine::ContentFiles::Path("colors", name, ".json");
    if (path.empty()) {
        error = "colour preset name '" + name + "' is not a file in colors/";
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(path.string()); it != cache.end()) return it->second;
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": missing colour preset";
        return nullptr;
    }
    // With exceptions switched off, bad text yields a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return nullptr;
    }
    auto preset = std::make_shared<SOColor>();
    std::string why;
    if (!engine::ReadRecord(j, *preset, why)) {
        error = path.string() + ": " + why;
        return nullptr;
    }
    preset->m_strName = name;
    cache[path.string()] = preset;
    return preset;
}

// Presets still held elsewhere live on; a later load makes a separate object.
void SOColor::ClearCache() { Cache().clear(); }

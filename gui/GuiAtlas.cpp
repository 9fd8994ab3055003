#include "gui/GuiAtlas.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ContentFiles.h"

namespace {
std::map<std::string, std::shared_ptr<const GuiAtlas>>& Cache() {
    static std::map<std::string, std::shared_ptr<const GuiAtlas>> cache;
    return cache;
}

bool ReadNumbers(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
} // namespace

std::shared_ptr<const GuiAtlas> GuiAtlas::Load(const std::string& name, std::string& error) {
    const std::filesystem::path path = engine::ContentFiles::Path("data", name, ".json");
    if (path.empty()) {
        error = "atlas name '" + name + "' is not a file in data/";
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(path.string()); it != cache.end()) return it->second;
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": missing atlas";
        return nullptr;
    }
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path.string() + ": not a JSON object";
        return nullptr;
    }
    auto atlas = std::make_shared<GuiAtlas>();
    float size[2];
    if (!j.contains("size") || !ReadNumbers(j["size"], size, 2) || size[0] <= 0 || size[1] <= 0) {
        error = path.string() + ": size: expected [width, height] in pixels";
        return nullptr;
    }
    atlas->m_size = engine::Vector2(size[0], size[1]);
    if (j.contains("texture") && j["texture"].is_string()) atlas->m_texture = j["texture"].get<std::string>();
    if (!j.contains("cells") || !j["cells"].is_object()) {
        error = path.string() + ": cells: expected an object of named cells";
        return nullptr;
    }
    for (auto it = j["cells"].begin(); it != j["cells"].end(); ++it) {
        float rect[4];
        float border[4] = {0, 0, 0, 0};
        const nlohmann::json& c = it.value();
        if (!c.is_object() || !c.contains("rect") || !ReadNumbers(c["rect"], rect, 4)) {
            error = path.string() + ": cells." + it.key() + ".rect: expected [x, y, width, height]";
            return nullptr;
        }
        if (c.contains("border") && !ReadNumbers(c["border"], border, 4)) {
            error = path.string() + ": cells." + it.key() + ".border: expected [left, top, right, bottom]";
            return nullptr;
        }
        Cell cell;
        cell.uvStart = engine::Vector2(rect[0] / size[0], rect[1] / size[1]);
        cell.uvEnd = engine::Vector2((rect[0] + rect[2]) / size[0], (rect[1] + rect[3]) / size[1]);
        cell.pixelSize = engine::Vector2(rect[2], rect[3]);
        cell.border = engine::Vector4(border[0], border[1], border[2], border[3]);
        atlas->m_cells[it.key()] = cell;
    }
    cache[path.string()] = atlas;
    return atlas;
}

const GuiAtlas::Cell* GuiAtlas::Find(const std::string& cell) const {
    auto it = m_cells.find(cell);
    return it == m_cells.end() ? nullptr : &it->second;
}

void GuiAtlas::ClearCache() { Cache().clear(); }

const GuiAtlas::Cell* GuiAtlas::FindOrReport(const std::string& atlas, const std::string& cell,
                                             const engine::GameObject* context) {
    std::string error;
    std::shared_ptr<const GuiAtlas> a = Load(atlas, error);
    const Cell* c = a ? a->Find(cell) : nullptr;
    if (!c) {
        if (a) error = "no cell \"" + cell + "\" in the atlas " + atlas;
        engine::Log::Error((context ? context->Path() + ": " : std::string()) + error, context);
    }
    return c;
}

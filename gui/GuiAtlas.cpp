/*
 * Turns an atlas JSON file into texture coordinates for each named cell and shares one copy among
 * its users. A request goes to the name cache, then to the path cache, then to the file, and a new
 * atlas enters both caches once the whole file has passed its checks. Failures come back as null
 * with a text and are not remembered, so the next request tries the file again. FindOrReport adds
 * the cell lookup and logs that text.
 */
#include "gui/GuiAtlas.h"

#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ContentFiles.h"

namespace {
// The atlases read, by file path.
std::map<std::string, std::shared_ptr<const GuiAtlas>>& Cache() {
    static std::map<std::string, std::shared_ptr<const GuiAtlas>> cache;
    return cache;
}

// The atlas last read under a name, with the content root it was read under: every GUI element
// asks for its atlas by name, and is answered without putting its file path together.
struct NamedAtlas {
    // Compared with the present root on each lookup; once the content root has changed, the entry
    // no longer matches and is overwritten.
    std::string root;
    std::shared_ptr<const GuiAtlas> atlas;
};
std::map<std::string, NamedAtlas, std::less<>>& NamedCache() {
    static std::map<std::string, NamedAtlas, std::less<>> cache;
    return cache;
}

// The count must match exactly. On false, `out` may already hold the numbers before the bad one,
// so the caller must not use it.
bool ReadNumbers(const engine::JsonValue& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
} // namespace

std::shared_ptr<const GuiAtlas> GuiAtlas::Load(const std::string& name, std::string& error) {
    const std::string& root = engine::ContentFiles::Root().native();
    auto& named = NamedCache();
    if (auto it = named.find(name); it != named.end() && it->second.root == root) return it->second.atlas;
    const std::filesystem::path path = engine::ContentFiles::Path("data", name, ".json");
    if (path.empty()) {
        error = "atlas name '" + name + "' is not a file in data/";
        return nullptr;
    }
    auto& cache = Cache();
    // Reached when the name is new or the root has changed. A file read before is not read again;
    // just the name entry is renewed.
    if (auto it = cache.find(path.string()); it != cache.end()) {
        named[name] = NamedAtlas{root, it->second};
        return it->second;
    }
    engine::JsonDocument document;
    if (std::string why; !engine::DataFile::ReadJson(path, document, why)) {
        // The test depends on the exact text DataFile gives for a missing file; any other reason
        // is quoted in brackets.
        error = path.string() + (why == "no such file" ? ": missing atlas" : ": not a JSON object (" + why + ")");
        return nullptr;
    }
    const engine::JsonValue& j = document.root();
    if (!j.is_object()) {
        error = path.string() + ": not a JSON object";
        return nullptr;
    }
    auto atlas = std::make_shared<GuiAtlas>();
    float size[2];
    // Both sides must be above zero because the cell rectangles are divided by them below.
    if (!j.contains("size") || !ReadNumbers(j["size"], size, 2) || size[0] <= 0 || size[1] <= 0) {
        error = path.string() + ": size: expected [width, height] in pixels";
        return nullptr;
    }
    atlas->m_size = engine::Vector2(size[0], size[1]);
    // The texture name is optional: when it is absent or not a string it stays empty and loading
    // goes on.
    if (j.contains("texture") && j["texture"].is_string()) atlas->m_texture = j["texture"].get<std::string>();
    if (!j.contains("cells") || !j["cells"].is_object()) {
        error = path.string() + ": cells: expected an object of named cells";
        return nullptr;
    }
    for (auto it = j["cells"].begin(); it != j["cells"].end(); ++it) {
        float rect[4];
        // A cell without a border keeps these zeros; a border that is present but malformed
        // rejects the whole atlas.
        float border[4] = {0, 0, 0, 0};
        const engine::JsonValue& c = it.value();
        if (!c.is_object() || !c.contains("rect") || !ReadNumbers(c["rect"], rect, 4)) {
            error = path.string() + ": cells." + std::string(it.key()) + ".rect: expected [x, y, width, height]";
            return nullptr;
        }
        if (c.contains("border") && !ReadNumbers(c["border"], border, 4)) {
            error = path.string() + ": cells." + std::string(it.key()) + ".border: expected [left, top, right, bottom]";
            return nullptr;
        }
        Cell cell;
        // Pixels become fractions of the atlas size. In a 1024 x 1024 atlas the rect [256, 128,
        // 512, 64] gives uvStart (0.25, 0.125) and uvEnd (0.75, 0.1875); pixelSize and border stay
        // in pixels.
        cell.uvStart = engine::Vector2(rect[0] / size[0], rect[1] / size[1]);
        cell.uvEnd = engine::Vector2((rect[0] + rect[2]) / size[0], (rect[1] + rect[3]) / size[1]);
        cell.pixelSize = engine::Vector2(rect[2], rect[3]);
        cell.border = engine::Vector4(border[0], border[1], border[2], border[3]);
        atlas->m_cells[std::string(it.key())] = cell;
    }
    // Stored last, so that an early return above leaves no half-read atlas in the caches.
    cache[path.string()] = atlas;
    named[name] = NamedAtlas{root, atlas};
    return atlas;
}

const GuiAtlas::Cell* GuiAtlas::Find(const std::string& cell) const {
    auto it = m_cells.find(cell);
    return it == m_cells.end() ? nullptr : &it->second;
}

// Both maps must go together, as the name entries alone would keep serving the old atlases.
void GuiAtlas::ClearCache() {
    Cache().clear();
    NamedCache().clear();
}

// The cell lies inside the atlas, which the caches keep alive after the local pointer is gone. Do
// not hold the result across ClearCache.
const GuiAtlas::Cell* GuiAtlas::FindOrReport(const std::string& atlas, const std::string& cell,
                                             const engine::GameObject* context) {
    std::string error;
    std::shared_ptr<const GuiAtlas> a = Load(atlas, error);
    const Cell* c = a ? a->Find(cell) : nullptr;
    if (!c) {
        // When `a` is null, Load has already written the reason; this covers an atlas that loaded
        // but lacks the cell.
        if (a) error = "no cell \"" + cell + "\" in the atlas " + atlas;
        engine::Log::Error((context ? context->Path() + ": " : std::string()) + error, context);
    }
    return c;
}

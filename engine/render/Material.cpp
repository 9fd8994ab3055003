/*
 * Keeps a material's properties in maps searched by name and fills them from JSON files. LoadAsset
 * tries live tokens first, then goes through AssetCache, whose read callback parses the file and
 * passes it to FromJson; that applies the keys through the same setters other code uses. Setters
 * for textures, floats, colours, blend and queue raise m_version, which mainTextureSlot() compares
 * to know when to search again. m_colorValue points into this object's own m_colors, so both
 * constructors set it once that map is filled.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/core/DataFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/render/AssetCache.h"
#include "engine/render/AssetTokens.h"
#include "engine/render/ContentFiles.h"

namespace engine {

namespace {

// Sizes are compared first because this form of std::equal reads as many characters of b as a has.
// The casts matter: std::tolower is undefined for negative char values other than EOF.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// std::map does not move its entries on insertion, so the address taken here stays valid when
// SetColor adds new names.
Material::Material(std::string name) : m_name(std::move(name)) { m_colorValue = &(m_colors[kColor] = Color::White()); }

Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(),
      m_name(other.m_name + " (Instance)"),
      m_shader(other.m_shader),
      m_textures(other.m_textures),
      m_floats(other.m_floats),
      m_colors(other.m_colors),
      m_blend(other.m_blend),
      m_renderQueue(other.m_renderQueue) {
    // Has to point at this copy's entry; with the source's pointer, SetColor here would repaint
    // the source. The version, file flag and token are not copied either, so AssetName() treats
    // the copy as a runtime material.
    m_colorValue = &m_colors[kColor];
}

bool Material::ParseBlendMode(std::string_view text, BlendMode& out) {
    if (EqualsNoCase(text, "Alpha")) out = BlendMode::Alpha;
    else if (EqualsNoCase(text, "Additive")) out = BlendMode::Additive;
    else if (EqualsNoCase(text, "Opaque")) out = BlendMode::Opaque;
    else return false;
    return true;
}

const char* Material::BlendModeName(BlendMode b) {
    switch (b) {
    case BlendMode::Alpha: return "Alpha";
    case BlendMode::Additive: return "Additive";
    case BlendMode::Opaque: return "Opaque";
    }
    return "Alpha";
}

// A bad entry does not stop the loop: {"blend":"Foo","renderQueue":3100} logs the blend and still
// sets the queue.
std::shared_ptr<Material> Material::FromJson(const std::string& name, const JsonValue& j, const std::string& fileName) {
    auto m = std::make_shared<Material>(name);
    const auto fail = [&](const std::string& key, const std::string& msg) {
        Log::Error("material " + fileName + ": " + key + ": " + msg);
    };
    if (!j.is_object()) {
        fail("(top)", "expected an object");
        return m;
    }
    // Reads into a copy, so a read that fails part-way leaves out as it was.
    const auto readColor = [&](const JsonValue& v, const std::string& key, Color& out) {
        std::string err;
        Color c = out;
        if (!CodecFor<Color>().Read(v, &c, nullptr, err)) {
            fail(key, err);
            return false;
        }
        out = c;
        return true;
    };
    const auto readVec2 = [&](const JsonValue& v, const std::string& key, Vector2& out) {
        std::string err;
        Vector2 t = out;
        if (!CodecFor<Vector2>().Read(v, &t, nullptr, err)) {
            fail(key, err);
            return false;
        }
        out = t;
        return true;
    };
    const auto readTexture = [&](const JsonValue& v, const std::string& key) -> std::shared_ptr<Texture> {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            fail(key, "expected a texture name");
            return nullptr;
        }
        std::string err;
        return Texture::LoadAsset(v.get<std::string>(), err);
    };
    for (const auto& [key, v] : j.items()) {
        if (key == "color") {
            Color c = Color::White();
            if (readColor(v, key, c)) m->SetColor(c);
        } else if (key == "mainTexture") {
            // With no texture, no slot is made, so mainTextureSlot() can stay null.
            if (auto t = readTexture(v, key)) m->SetMainTexture(t);
        } else if (key == "blend") {
            BlendMode b = BlendMode::Alpha;
            if (!v.is_string() || !ParseBlendMode(v.get<std::string>(), b))
                fail(key, "expected \"Alpha\", \"Additive\" or \"Opaque\"");
            else m->SetBlendMode(b);
        } else if (key == "renderQueue") {
            // -1 passes and equals kQueueFromBlend, so the blend mode decides the queue.
            if (!v.is_number_integer()) fail(key, "expected a whole number");
            else m->SetRenderQueue(v.get<int>());
        } else if (key == "shader") {
            if (!v.is_string()) fail(key, "expected a text");
            else m->SetShader(v.get<std::string>());
        } else if (key == "textures") {
            if (!v.is_object()) {
                fail(key, "expected an object of texture properties");
                continue;
            }
            // A string sets only the texture; an object replaces the whole slot, and keys it
            // leaves out fall back to no texture, offset 0 and scale 1. For "_MainTex" it also
            // overrides a "mainTexture" handled earlier in the loop.
            for (const auto& [prop, slot] : v.items()) {
                const std::string where = key + "." + prop;
                if (slot.is_string()) {
                    if (auto t = readTexture(slot, where)) m->SetTexture(prop, t);
                    continue;
                }
                if (!slot.is_object()) {
                    fail(where, "expected a texture name or {texture, offset, scale}");
                    continue;
                }
                TextureSlot s;
                for (const auto& [sk, sv] : slot.items()) {
                    if (sk == "texture") s.texture = readTexture(sv, where + ".texture");
                    else if (sk == "offset") readVec2(sv, where + ".offset", s.offset);
                    else if (sk == "scale") readVec2(sv, where + ".scale", s.scale);
                    else fail(where + "." + sk, "unknown key");
                }
                m->SetTexture(prop, s.texture);
                m->SetTextureOffset(prop, s.offset);
                m->SetTextureScale(prop, s.scale);
            }
        } else if (key == "floats") {
            if (!v.is_object()) {
                fail(key, "expected an object of numbers");
                continue;
            }
            for (const auto& [prop, f] : v.items()) {
                if (!f.is_number()) fail(key + "." + prop, "expected a number");
                else m->SetFloat(prop, f.get<float>());
            }
        } else if (key == "colors") {
            if (!v.is_object()) {
                fail(key, "expected an object of colours");
                continue;
            }
            // A "_Color" entry here writes the same map entry as the top-level "color" key, so the
            // one handled last wins.
            for (const auto& [prop, c] : v.items()) {
                Color col = Color::White();
                if (readColor(c, key + "." + prop, col)) m->SetColor(prop, col);
            }
        } else if (key != "format") {
            // "format" is accepted without effect; other unknown keys only warn.
            Log::Warning("material " + fileName + ": " + key + ": unknown key");
        }
    }
    return m;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& name, std::string& error) {
    if (AssetTokens::IsToken(name)) {
        if (auto m = AssetTokens::Resolve<Material>(name)) return m;
        error = "material '" + name + "' no longer exists";
        Log::Error(error);
        // This material is made outside the cache, so each call with a dead token gives a new one.
        return std::make_shared<Material>(name);
    }
    std::filesystem::path path;
    auto read = [&](const std::filesystem::path& file, const std::string& key) -> std::shared_ptr<Material> {
        JsonDocument j;
        if (std::string why; !DataFile::ReadJson(file, j, why)) {
            // The friendlier text depends on DataFile's exact wording for a missing file.
            error = key + ": " + (why == "no such file" ? "missing material file" : why);
            return nullptr;
        }
        std::shared_ptr<Material> m = FromJson(name, j.root(), key);
        // Marks the name as a file's, so AssetName() returns it instead of asking AssetTokens.
        if (m) m->m_fromFile = true;
        return m;
    };
    if (auto m = AssetCache<Material>::Instance().FindOrRead(name, "materials", ".json", path, read)) return m;
    if (path.empty()) {
        error = "material name '" + name + "' is not a file in materials/";
        Log::Error(error);
        return std::make_shared<Material>(name);
    }
    Log::Error("material " + error);
    auto fallback = std::make_shared<Material>(name);
    // The fallback carries the flag too, so AssetName() still gives the requested name although
    // the file could not be used.
    fallback->m_fromFile = true;
    return fallback;
}

std::shared_ptr<Material> Material::Load(const std::string& name) {
    std::string error;
    return LoadAsset(name, error);
}

// For a file material this is m_name itself, so SetName changes the asset name as well.
const std::string& Material::AssetName() const {
    if (m_fromFile) return m_name;
    return AssetTokens::NameOf(*this, m_token, m_name);
}

void Material::ClearCache() { AssetCache<Material>::Instance().Clear(); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = m_textures.find(prop);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

// The key string is built only for a new property. The version rises even when the same texture is
// set again.
void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> t) {
    auto it = m_textures.find(prop);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(prop), TextureSlot{}).first;
    it->second.texture = std::move(t);
    ++m_version;
}

Vector2 Material::GetTextureOffset(std::string_view prop) const {
    auto it = m_textures.find(prop);
    return it == m_textures.end() ? Vector2::Zero() : it->second.offset;
}

// Called before any texture is set, this makes a slot whose texture is null, so users of
// mainTextureSlot() must test both the slot and its texture.
void Material::SetTextureOffset(std::string_view prop, const Vector2& offset) {
    auto it = m_textures.find(prop);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(prop), TextureSlot{}).first;
    it->second.offset = offset;
    ++m_version;
}

Vector2 Material::GetTextureScale(std::string_view prop) const {
    auto it = m_textures.find(prop);
    return it == m_textures.end() ? Vector2::One() : it->second.scale;
}

void Material::SetTextureScale(std::string_view prop, const Vector2& scale) {
    auto it = m_textures.find(prop);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(prop), TextureSlot{}).first;
    it->second.scale = scale;
    ++m_version;
}

float Material::GetFloat(std::string_view prop) const {
    auto it = m_floats.find(prop);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view prop, float v) {
    auto it = m_floats.find(prop);
    if (it == m_floats.end()) m_floats.emplace(std::string(prop), v);
    else it->second = v;
    ++m_version;
}

Color Material::GetColor(std::string_view prop) const {
    auto it = m_colors.find(prop);
    return it == m_colors.end() ? Color::White() : it->second;
}

// Existing entries are overwritten in place, so for "_Color" the value behind m_colorValue changes
// and color() sees it.
void Material::SetColor(std::string_view prop, const Color& c) {
    auto it = m_colors.find(prop);
    if (it == m_colors.end()) m_colors.emplace(std::string(prop), c);
    else it->second = c;
    ++m_version;
}

bool Material::HasProperty(std::string_view prop) const {
    // A slot made only by an offset or scale counts too, and "_Color" is always found.
    return m_floats.find(prop) != m_floats.end() || m_colors.find(prop) != m_colors.end() ||
           m_textures.find(prop) != m_textures.end();
}

} // namespace engine

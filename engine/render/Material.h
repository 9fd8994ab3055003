#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class JsonValue;

// How a material's colour combines with what is already drawn.
enum class BlendMode { Alpha = 0, Additive = 1, Opaque = 2 };

// Surface settings a renderer draws with: a tint "_Color" (white by default), textures by property
// name ("_MainTex", "_Odbicie", ...) each with an offset and a scale of its texture coordinates,
// free float and colour properties, a blend mode, a draw order (render queue) and a shader name
// the backend may read.
//
// Materials are shared: every renderer holding the same material draws with it. A copy (copy
// construction) is an independent instance, named "<name> (Instance)".
class Material : public std::enable_shared_from_this<Material> {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    // Render queues: opaque geometry draws first, then the transparent queue back to front.
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueAlphaTest = 2450;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueOverlay = 4000;
    // Queues above this are sorted back to front.
    static constexpr int kLastOpaqueQueue = 2500;
    // renderQueue value meaning "from the blend mode".
    static constexpr int kQueueFromBlend = -1;

    // One texture slot.
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset = Vector2::Zero();
        Vector2 scale = Vector2::One();
    };

    Material() : Material(std::string()) {}
    explicit Material(std::string name);
    // An instance: same properties, textures shared, name + " (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // content/materials/NAME.json, read once and shared by name: {"color":[r,g,b,a] or "#RRGGBB",
    // "mainTexture":"Tex", "blend":"Alpha"|"Additive"|"Opaque", "renderQueue":3000,
    // "shader":"Name", "textures":{"_Odbicie":{"texture":"Tex","offset":[u,v],"scale":[u,v]}},
    // "floats":{"_Cutoff":0.5}, "colors":{"_TintColor":[...]}}. A missing or bad file logs an
    // error naming the file (and key), sets `error`, and gives a plain white material of that name,
    // never null. Runtime tokens (AssetTokens) resolve to the live material.
    static std::shared_ptr<Material> LoadAsset(const std::string& name, std::string& error);
    static std::shared_ptr<Material> Load(const std::string& name);
    // Reads a material from JSON; problems are logged with `fileName` and the key, and keep the
    // defaults.
    static std::shared_ptr<Material> FromJson(const std::string& name, const JsonValue& j, const std::string& fileName);
    const std::string& AssetName() const;
    static void ClearCache();

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& shader() const { return m_shader; }
    void SetShader(std::string s) { m_shader = std::move(s); }

    // "_Color" (read without a search).
    const Color& color() const { return *m_colorValue; }
    void SetColor(const Color& c) {
        *m_colorValue = c;
        ++m_version;
    }

    // "_MainTex" and its coordinates.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset(kMainTex, o); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale(kMainTex, s); }
    // The "_MainTex" slot, or null when the material has none; found once per edit, for code that
    // reads it every frame (the draw build).
    const TextureSlot* mainTextureSlot() const {
        if (m_mainSlotVersion != m_version) {
            auto it = m_textures.find(kMainTex);
            m_mainSlot = it == m_textures.end() ? nullptr : &it->second;
            m_mainSlotVersion = m_version;
        }
        return m_mainSlot;
    }

    // Textures by property. Reading an unset property gives null / offset 0 / scale 1. Setting the
    // offset or scale of a property without a texture makes its slot.
    std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
    void SetTexture(std::string_view prop, std::shared_ptr<Texture> t);
    Vector2 GetTextureOffset(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, const Vector2& scale);
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return m_textures; }

    // Free properties. An unset float reads 0, an unset colour reads white ("_Color" always set).
    float GetFloat(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v);
    Color GetColor(std::string_view prop) const;
    void SetColor(std::string_view prop, const Color& c);
    // True when the property was set as a float, colour or texture.
    bool HasProperty(std::string_view prop) const;
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, Color, std::less<>>& colors() const { return m_colors; }

    BlendMode blendMode() const { return m_blend; }
    void SetBlendMode(BlendMode b) {
        m_blend = b;
        ++m_version;
    }
    // The draw order: the explicit value, or from the blend mode (Opaque: geometry, otherwise
    // transparent).
    int renderQueue() const {
        if (m_renderQueue != kQueueFromBlend) return m_renderQueue;
        return m_blend == BlendMode::Opaque ? kQueueGeometry : kQueueTransparent;
    }
    void SetRenderQueue(int q) {
        m_renderQueue = q;
        ++m_version;
    }
    bool isTransparent() const { return renderQueue() > kLastOpaqueQueue; }

    // Changes with every edit (backends, batching).
    uint64_t version() const { return m_version; }

    // "Alpha" / "Additive" / "Opaque" (case-insensitive); false for anything else.
    static bool ParseBlendMode(std::string_view text, BlendMode& out);
    static const char* BlendModeName(BlendMode b);

private:
    std::string m_name;
    std::string m_shader;
    std::map<std::string, TextureSlot, std::less<>> m_textures;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    BlendMode m_blend = BlendMode::Alpha;
    int m_renderQueue = kQueueFromBlend;
    uint64_t m_version = 1;
    bool m_fromFile = false;
    mutable std::string m_token;
    // "_Color" is always in m_colors (entries are never removed, so the pointer holds).
    Color* m_colorValue = nullptr;
    mutable const TextureSlot* m_mainSlot = nullptr;
    mutable uint64_t m_mainSlotVersion = 0; // m_version when m_mainSlot was found
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/sdl/GlApi.h"
#include "engine/sdl/TextureAtlas.h"
#include "engine/sdl/TextureBinder.h"

namespace engine::sdl {

// The GL copies of the core's textures. Bind hands out a GL name and keeps the texture alive until
// the next BeginFrame; Upload sends the pixels of every texture bound this frame whose version,
// size, filter or wrap changed (the first use uploads always). Textures the core has freed lose
// their GL copy at the next BeginFrame. Name 0 stands for untextured and is drawn with a 1x1 white
// texture. Small textures are also copied onto shared pages (TextureAtlas) for BindShared.
class GlTextureCache final : public TextureBinder {
public:
    explicit GlTextureCache(const GlApi& gl);
    ~GlTextureCache() override;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Makes the white texture; call once the context is current.
    void Init();
    // Drops last frame's hold on textures and deletes the GL copies of freed ones.
    void BeginFrame();
    std::uint32_t Bind(const std::shared_ptr<Texture>& texture) override;
    // Small clamped, filtered textures are drawn from the pages of a TextureAtlas.
    Shared BindShared(const std::shared_ptr<Texture>& texture) override;
    // Uploads what changed among this frame's textures. Returns the number of uploads.
    int Upload();
    // The texture drawn for name 0.
    std::uint32_t white() const { return m_white; }
    // Deletes every GL texture (the context must still be current).
    void Release();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint name = 0;
        uint64_t version = 0; // 0: never uploaded
        int width = 0;
        int height = 0;
        FilterMode filter = FilterMode::Bilinear;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
        bool paramsSet = false;
    };

    const GlApi& m_gl;
    std::unordered_map<const Texture*, Entry> m_entries;
    std::vector<std::shared_ptr<Texture>> m_used; // bound this frame, kept alive until the next
    GLuint m_white = 0;
    TextureAtlas m_atlas;
    std::vector<GLuint> m_pageNames;
    std::vector<std::uint64_t> m_pageVersions; // uploaded; 0: never
};

} // namespace engine::sdl

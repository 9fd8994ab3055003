#pragma once
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderRegistry.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/TextureBinder.h"

namespace engine {
class Camera;
class Material;
class Mesh;
} // namespace engine

namespace engine::sdl {

// Turns the render model into a DrawFrame: the whole screen cleared to black, then every camera in
// depth order clears its viewport by its clear flags and draws the items it collects. Vertices are
// carried to clip space on the CPU (projection * view * model); colours are vertex colour x
// "_Color"; texture coordinates get "_MainTex"'s scale and offset. A material with a "_Odbicie"
// texture draws that second layer over the first (same coordinates with its own scale and offset,
// blended by its alpha).
//
// Opaque materials test and write depth; transparent ones (queue above the last opaque queue) test
// only, and blend by their mode. Nothing is culled by facing: meshes built in code face either way.
//
// Cost: the frame's lists and the drawer's own lists keep their size from frame to frame, so a
// frame like the last allocates nothing; a material's settings and a texture's backend name are
// looked up once for a run of items that share them.
class SceneDrawer {
public:
    static constexpr const char* kSecondLayer = "_Odbicie";

    // Fills `frame` (reset first) for a screen of the size in pixels; adds to `stats` the cameras,
    // the items drawn (batches) and their triangles. Draw calls are the frame's draw commands.
    void Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
               RenderRegistry::Stats& stats);

    // Appends one mesh drawn with `material` through `modelViewProjection` into `viewport`.
    // Returns the triangles added.
    static int AppendMesh(DrawFrame& frame, TextureBinder& textures, const PixelRect& viewport, const Mesh& mesh,
                          const Material& material, const Matrix4x4& modelViewProjection);

    // The camera's viewport in whole pixels, cut to the screen.
    static PixelRect ViewportOf(const Camera& camera, int screenWidth, int screenHeight);

private:
    // What a mesh is drawn with, read from its material (and the backend's texture names).
    struct Look {
        const Material* material = nullptr;
        std::uint64_t version = 0;
        Color tint;
        Vector2 offset;
        Vector2 scale;
        DrawState state;
        const Material::TextureSlot* second = nullptr; // the "_Odbicie" layer, when it has a texture
        DrawState secondState;
    };
    // Remembers the last material and texture looked up, for runs of items that share them.
    struct Memo {
        Look look;
        const Texture* texture = nullptr;
        std::uint32_t name = 0;
        std::uint32_t Bind(TextureBinder& textures, const std::shared_ptr<Texture>& t);
    };

    static const Look& LookOf(Memo& memo, TextureBinder& textures, const Material& material);
    static int Append(DrawFrame& frame, const PixelRect& viewport, const Mesh& mesh, const Look& look,
                      const Matrix4x4& modelViewProjection);

    std::vector<Camera*> m_cameras;
    std::vector<RenderRegistry::DrawItem> m_items;
};

} // namespace engine::sdl

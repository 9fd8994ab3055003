#pragma once
#include <cstdint>
#include <limits>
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
// A main texture the backend keeps on a shared page (TextureBinder::BindShared) is drawn from the
// page when the mesh's coordinates stay where the page reads the same as the texture itself;
// otherwise (a repeating pattern) from the texture.
//
// Opaque materials test and write depth; transparent ones (queue above the last opaque queue) test
// only, and blend by their mode. Nothing is culled by facing: meshes built in code face either way.
//
// Batching: the items of one camera are drawn in the registry's order, except that an item may
// move back to join an earlier run of the same draw state (texture, blend, depth) when it covers
// none of the screen that the runs it moves over cover. Two pieces of geometry whose screen
// rectangles do not meet touch no pixel in common, so drawing them in either order gives the same
// picture; overlapping ones keep their order, except that light added over light (additive blending
// without depth writes) may pass other added light, as sums do not depend on their order (up to
// the framebuffer's rounding of each step). The search looks back at most
// kLookBackRuns runs, so its cost stays linear.
//
// Cost: the frame's lists and the drawer's own lists keep their size from frame to frame, so a
// frame like the last allocates nothing; a material's settings and a texture's backend name are
// looked up once for a run of items that share them.
class SceneDrawer {
public:
    static constexpr const char* kSecondLayer = "_Odbicie";
    static constexpr int kLookBackRuns = 64;

    // Fills `frame` (reset first) for a screen of the size in pixels; adds to `stats` the cameras,
    // the items drawn (batches) and their triangles. Draw calls are the frame's draw commands.
    void Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
               RenderRegistry::Stats& stats);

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
        // The main texture's place on a shared page (shared.name 0: none), the coordinates that
        // carry a mesh's UVs there, and the page coordinates that still draw the same: the least u
        // and v, then the negated greatest ones.
        TextureBinder::Shared shared;
        Vector2 sharedOffset;
        Vector2 sharedScale;
        alignas(16) float sharedBounds[4] = {};
        DrawState sharedState;
        const std::shared_ptr<Texture>* main = nullptr; // bound itself only when needed
        bool mainBound = false;
    };
    // Remembers the last material and texture looked up, for runs of items that share them.
    struct Memo {
        Look look;
        const Texture* texture = nullptr;
        std::uint32_t name = 0;
        const Texture* sharedTexture = nullptr;
        TextureBinder::Shared shared;
        std::uint32_t Bind(TextureBinder& textures, const std::shared_ptr<Texture>& t);
        const TextureBinder::Shared& BindShared(TextureBinder& textures, const std::shared_ptr<Texture>& t);
    };
    // Where a piece of geometry may touch the screen, in normalised device coordinates (edges
    // included); everything when that is not known.
    struct ScreenBox {
        float x0, y0, x1, y1;
        static ScreenBox Everything() {
            constexpr float kInf = std::numeric_limits<float>::infinity();
            return {-kInf, -kInf, kInf, kInf};
        }
        bool Meets(const ScreenBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void Add(const ScreenBox& o) {
            x0 = o.x0 < x0 ? o.x0 : x0;
            y0 = o.y0 < y0 ? o.y0 : y0;
            x1 = o.x1 > x1 ? o.x1 : x1;
            y1 = o.y1 > y1 ? o.y1 : y1;
        }
    };
    // One mesh drawn in one state: its vertices are already in the frame.
    struct Piece {
        std::uint32_t firstIndex = 0; // its triangles' indices in m_scratch, already checked
        std::uint32_t indexCount = 0;
        std::uint32_t run = 0;
        bool firstLayer = true; // counts as an item drawn
        DrawState state;
        ScreenBox box;
    };
    // Pieces of one state drawn together, and the screen they cover.
    struct Run {
        DrawState state;
        ScreenBox box;
        std::uint32_t pieces = 0;
    };

    static Look& LookOf(Memo& memo, TextureBinder& textures, const Material& material) {
        Look& look = memo.look;
        if (look.material == &material && look.version == material.version()) return look;
        return LookUp(memo, textures, material);
    }
    // LookOf for a material other than the last one, or one changed since.
    static Look& LookUp(Memo& memo, TextureBinder& textures, const Material& material);
    // Appends the mesh's vertices (and its second layer's) to the frame and lists their pieces.
    void AddPieces(DrawFrame& frame, Memo& memo, TextureBinder& textures, const Mesh& mesh, Look& look,
                   const Matrix4x4& modelViewProjection);
    // The rarer paths of AddPieces, kept out of it. OffThePage writes the texture's own coordinates
    // for a mesh whose coordinates leave the shared page, and returns the state that draws it
    // from the texture. DividedBox is the screen box of vertices whose w is not 1 throughout (every
    // w in front). AddSecondLayer adds the second layer's copy of the piece just placed.
    [[gnu::noinline]] static const DrawState& OffThePage(Memo& memo, TextureBinder& textures, Look& look,
                                                         const Vector2* uvs, std::size_t count, DrawVertex* out);
    [[gnu::noinline]] static ScreenBox DividedBox(const DrawVertex* out, std::size_t count);
    [[gnu::noinline]] void AddSecondLayer(DrawFrame& frame, const Look& look, const Vector2* uvs, std::size_t first,
                                          std::size_t count, Piece piece);
    // True when pieces drawn in these states give the same picture in either order where they
    // overlap.
    static bool Commute(const DrawState& a, const DrawState& b);
    // Puts the piece into the run it joins, or a new one.
    void Place(Piece& piece) {
        // Most pieces continue the last run.
        if (!m_runs.empty() && m_runs.back().state == piece.state) {
            Run& run = m_runs.back();
            run.box.Add(piece.box);
            ++run.pieces;
            piece.run = static_cast<std::uint32_t>(m_runs.size() - 1);
            return;
        }
        PlaceBack(piece);
    }
    // Place for a piece whose state differs from the last run's.
    void PlaceBack(Piece& piece);
    // Commits the camera's pieces run by run; returns the triangles added and counts items drawn.
    int CommitRuns(DrawFrame& frame, const PixelRect& viewport, int& items);
    // Room for `count` more indices at the end of m_scratch (m_scratchCount is not moved).
    std::uint32_t* ScratchIndices(std::size_t count) {
        const std::size_t needed = m_scratchCount + count;
        if (needed > m_scratch.size()) m_scratch.resize(needed > 2 * m_scratch.size() ? needed : 2 * m_scratch.size());
        return m_scratch.data() + m_scratchCount;
    }

    std::vector<Camera*> m_cameras;
    std::vector<RenderRegistry::DrawItem> m_items; // in collection order
    std::vector<std::uint32_t> m_itemOrder;        // m_items' indices in drawing order
    std::vector<Piece> m_pieces;
    std::vector<Run> m_runs;
    std::vector<std::uint32_t> m_order;   // piece indices, run by run
    std::vector<std::uint32_t> m_scratch; // the pieces' indices; the first m_scratchCount are this camera's
    std::size_t m_scratchCount = 0;
};

} // namespace engine::sdl

#include "engine/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::sdl {

namespace {

constexpr int kN = 4;

// Four floats worked on at once (the compiler's vector extension: SSE on x86, NEON on ARM), and two.
using V4 = float __attribute__((vector_size(16)));
using V2 = float __attribute__((vector_size(8)));

V4 Load4(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
V2 Load2(const float* p) {
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store4(float* p, V4 v) { std::memcpy(p, &v, sizeof v); }
// Lanes of comparisons (all bits set where true) and the set of lanes that hold, a bit a lane.
using V4i = int __attribute__((vector_size(16)));
int Lanes(V4i m) {
#if defined(__SSE__)
    return __builtin_ia32_movmskps((V4)m);
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}
constexpr int kAllLanes = 0xF;
// The lanes of `sum` that are finite numbers (a sum that is infinite or no number stays so).
V4i FiniteLanes(V4 sum) { return (sum - sum) == 0.0f; }
V4 Splat(float f) { return V4{f, f, f, f}; }
V4 Min4(V4 a, V4 b) { return a < b ? a : b; }
V4 Max4(V4 a, V4 b) { return a > b ? a : b; }

// Lane k of v in every lane.
template <int k>
V4 Lane(V4 v) {
    return __builtin_shufflevector(v, v, k, k, k, k);
}

// a * b for column-major 4 x 4 matrices, a column at a time (each column of b read whole).
void Multiply(const float* a, const float* b, float* out) {
    const V4 a0 = Load4(a), a1 = Load4(a + kN), a2 = Load4(a + 2 * kN), a3 = Load4(a + 3 * kN);
    for (int col = 0; col < kN; ++col) {
        const V4 bc = Load4(b + col * kN);
        Store4(out + col * kN, a0 * Lane<0>(bc) + a1 * Lane<1>(bc) + a2 * Lane<2>(bc) + a3 * Lane<3>(bc));
    }
}

// The running extremes of the clip-space positions written by WriteVertices, and their sum, which
// is a finite number only while every coordinate is (a sum too large to hold counts as not finite,
// which only costs batching); the same for the texture coordinates written, when asked for (uvLo
// holds the least u and v, then the negated greatest ones).
struct Extent {
    V4 lo = Splat(std::numeric_limits<float>::max());
    V4 hi = Splat(-std::numeric_limits<float>::max());
    V4 poison = Splat(0.0f);
    V4 uvLo = Splat(std::numeric_limits<float>::max());
    V4 uvPoison = Splat(0.0f);
    // Every texture coordinate finite, and within lo (the least u and v, then the negated
    // greatest ones, as uvLo).
    bool uvWithin(const float* lo) const { return Lanes((uvLo >= Load4(lo)) & FiniteLanes(uvPoison)) == kAllLanes; }
};

// Writes `count` vertices carried through the column-major matrix `mvp`, with texture coordinates
// scaled and offset and colours tinted, and widens `e` over them (over the texture coordinates
// too with kTrackUv).
template <bool kHasUv, bool kHasColors, bool kTrackUv>
void WriteVertices(const float* mvp, const Vector3* positions, const Vector2* uvs, const Color* colors,
                   std::size_t count, const Color& tint, const Vector2& scale, const Vector2& offset, DrawVertex* out,
                   Extent& e) {
    static_assert(sizeof(Color) == sizeof(V4) && sizeof(Vector2) == sizeof(V2) &&
                  offsetof(DrawVertex, r) == offsetof(DrawVertex, u) + 2 * sizeof(float));
    const V4 c0 = Load4(mvp), c1 = Load4(mvp + kN), c2 = Load4(mvp + 2 * kN), c3 = Load4(mvp + 3 * kN);
    const V4 t = V4{tint.r, tint.g, tint.b, tint.a};
    // Texture coordinates are worked on as (u, v, u, v); the second pair is negated for the extremes.
    const V4 uvScale = V4{scale.x, scale.y, scale.x, scale.y};
    const V4 uvOffset = V4{offset.x, offset.y, offset.x, offset.y};
    const V4 flip = V4{1.0f, 1.0f, -1.0f, -1.0f};
    V4 lo = e.lo, hi = e.hi, poison = e.poison, uvLo = e.uvLo, uvPoison = e.uvPoison;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = positions[i];
        DrawVertex& v = out[i];
        const V4 clip = c0 * Splat(p.x) + c1 * Splat(p.y) + c2 * Splat(p.z) + c3;
        Store4(&v.x, clip);
        V4 uv = uvOffset;
        if constexpr (kHasUv) {
            const V2 t2 = Load2(&uvs[i].x);
            uv = __builtin_shufflevector(t2, t2, 0, 1, 0, 1) * uvScale + uvOffset;
        }
        v.u = uv[0];
        v.v = uv[1];
        if constexpr (kHasColors) Store4(&v.r, Load4(&colors[i].r) * t);
        else Store4(&v.r, t);
        lo = Min4(lo, clip);
        hi = Max4(hi, clip);
        poison += clip;
        if constexpr (kTrackUv) {
            uvLo = Min4(uvLo, uv * flip);
            // No number, or one too large: outside the page either way.
            uvPoison += uv;
        }
    }
    e.lo = lo;
    e.hi = hi;
    e.poison = poison;
    if constexpr (kTrackUv) {
        e.uvLo = uvLo;
        e.uvPoison = uvPoison;
    }
}

template <bool kTrackUv>
void WriteVerticesOf(const float* mvp, const Vector3* positions, const Vector2* uvs, const Color* colors,
                     std::size_t count, const Color& tint, const Vector2& scale, const Vector2& offset, DrawVertex* out,
                     Extent& e) {
    if (uvs && colors)
        WriteVertices<true, true, kTrackUv>(mvp, positions, uvs, colors, count, tint, scale, offset, out, e);
    else if (uvs)
        WriteVertices<true, false, kTrackUv>(mvp, positions, uvs, nullptr, count, tint, scale, offset, out, e);
    else if (colors)
        WriteVertices<false, true, kTrackUv>(mvp, positions, nullptr, colors, count, tint, scale, offset, out, e);
    else WriteVertices<false, false, kTrackUv>(mvp, positions, nullptr, nullptr, count, tint, scale, offset, out, e);
}

// How far ahead of the item being drawn the item itself, its mesh, and then the mesh's arrays are
// fetched. Items are read in drawing order, not in the order they lie, and span two cache lines:
// the first and the last byte are asked for.
constexpr size_t kPrefetchItems = 10;
constexpr size_t kPrefetchMeshes = 6;
constexpr size_t kPrefetchData = 3;

void PrefetchData(const Mesh* mesh) {
    if (!mesh) return;
    __builtin_prefetch(mesh->vertices().data());
    __builtin_prefetch(mesh->uv().data());
    __builtin_prefetch(mesh->colors().data());
    __builtin_prefetch(mesh->triangles().data());
}

} // namespace

PixelRect SceneDrawer::ViewportOf(const Camera& camera, int screenWidth, int screenHeight) {
    Rect r = camera.pixelRect();
    int x0 = std::clamp(static_cast<int>(std::lround(r.xMin())), 0, screenWidth);
    int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, screenWidth);
    int y0 = std::clamp(static_cast<int>(std::lround(r.yMin())), 0, screenHeight);
    int y1 = std::clamp(static_cast<int>(std::lround(r.yMax())), 0, screenHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::uint32_t SceneDrawer::Memo::Bind(TextureBinder& textures, const std::shared_ptr<Texture>& t) {
    if (!t) return textures.Bind(t);
    if (t.get() != texture) {
        texture = t.get();
        name = textures.Bind(t);
    }
    return name;
}

const TextureBinder::Shared& SceneDrawer::Memo::BindShared(TextureBinder& textures, const std::shared_ptr<Texture>& t) {
    if (t.get() != sharedTexture) {
        sharedTexture = t.get();
        shared = t ? textures.BindShared(t) : TextureBinder::Shared{};
    }
    return shared;
}

SceneDrawer::Look& SceneDrawer::LookUp(Memo& memo, TextureBinder& textures, const Material& material) {
    Look& look = memo.look;
    look.material = &material;
    look.version = material.version();
    look.tint = material.color();
    const Material::TextureSlot* main = material.mainTextureSlot();
    look.offset = main ? main->offset : Vector2::Zero();
    look.scale = main ? main->scale : Vector2::One();
    look.state = DrawState{};
    look.state.blend = material.blendMode();
    look.state.depthTest = true;
    look.state.depthWrite = !material.isTransparent();
    look.main = main && main->texture ? &main->texture : nullptr;
    look.shared = look.main ? memo.BindShared(textures, *look.main) : TextureBinder::Shared{};
    look.mainBound = look.shared.name == 0;
    look.state.texture = look.main && look.mainBound ? memo.Bind(textures, *look.main) : 0;
    if (look.shared.name != 0) {
        const TextureBinder::Shared& sh = look.shared;
        look.sharedScale = Vector2(sh.scale.x * look.scale.x, sh.scale.y * look.scale.y);
        look.sharedOffset = Vector2(sh.offset.x + sh.scale.x * look.offset.x, sh.offset.y + sh.scale.y * look.offset.y);
        const Vector2 lo(sh.offset.x - sh.slack, sh.offset.y - sh.slack);
        const Vector2 hi(sh.offset.x + sh.scale.x + sh.slack, sh.offset.y + sh.scale.y + sh.slack);
        look.sharedBounds[0] = lo.x;
        look.sharedBounds[1] = lo.y;
        look.sharedBounds[2] = -hi.x;
        look.sharedBounds[3] = -hi.y;
        look.sharedState = look.state;
        look.sharedState.texture = sh.name;
    }
    look.second = nullptr;
    if (material.textures().size() > (main ? 1u : 0u)) {
        auto layer = material.textures().find(kSecondLayer);
        if (layer != material.textures().end() && layer->second.texture) {
            look.second = &layer->second;
            look.secondState = look.state;
            look.secondState.texture = memo.Bind(textures, layer->second.texture);
            look.secondState.depthWrite = false;
            if (look.secondState.blend == BlendMode::Opaque) look.secondState.blend = BlendMode::Alpha;
        }
    }
    return look;
}

// Inline in the item loop (its only caller), so that the item's matrix stays in registers.
[[gnu::always_inline]] inline void SceneDrawer::AddPieces(DrawFrame& frame, Memo& memo, TextureBinder& textures,
                                                          const Mesh& mesh, Look& look,
                                                          const Matrix4x4& modelViewProjection) {
    const auto& positions = mesh.vertices();
    const size_t count = positions.size();
    if (count == 0 || mesh.triangles().empty()) return;
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    const bool hasUv = uvs.size() == count;
    const bool hasColors = colors.size() == count;

    const size_t first = frame.vertices().size();
    DrawVertex* out = frame.AppendVertices(count);
    const float* m = modelViewProjection.m;
    const bool onPage = look.shared.name != 0;
    const Vector2& uvScale = onPage ? look.sharedScale : look.scale;
    const Vector2& uvOffset = onPage ? look.sharedOffset : look.offset;
    Extent e;
    const Vector2* uvData = hasUv ? uvs.data() : nullptr;
    const Color* colorData = hasColors ? colors.data() : nullptr;
    if (onPage)
        WriteVerticesOf<true>(m, positions.data(), uvData, colorData, count, look.tint, uvScale, uvOffset, out, e);
    else WriteVerticesOf<false>(m, positions.data(), uvData, colorData, count, look.tint, uvScale, uvOffset, out, e);

    DrawState state = look.state;
    if (onPage) {
        // Every coordinate a finite number within the page's stretch that reads as the texture.
        if (e.uvWithin(look.sharedBounds)) {
            state = look.sharedState;
        } else {
            // A pattern repeating or reaching past the picture: drawn from the texture itself.
            state = OffThePage(memo, textures, look, uvData, count, out);
        }
    }

    // The box in device coordinates: clip x and y as they are where w is 1 throughout (the
    // orthographic cameras), divided by w where every w is in front, else unknown.
    ScreenBox box = ScreenBox::Everything();
    constexpr int kX = 0, kY = 1, kW = 3;
    constexpr int kXYW = 1 << kX | 1 << kY | 1 << kW;
    const bool finite = (Lanes(FiniteLanes(e.poison)) & kXYW) == kXYW;
    if (finite) {
        if (e.lo[kW] == 1.0f && e.hi[kW] == 1.0f) {
            box = {e.lo[kX], e.lo[kY], e.hi[kX], e.hi[kY]};
        } else if (e.lo[kW] > 0.0f) {
            box = DividedBox(out, count);
        }
    }

    // The mesh's triangles, checked and carried to the frame's vertices, wait in the drawer's own
    // list until the runs are committed (so the mesh is not read again then).
    const auto& triangles = mesh.triangles();
    std::uint32_t* indices = ScratchIndices(triangles.size());
    const auto kept = static_cast<std::uint32_t>(DrawFrame::CopyTriangles(triangles.data(), triangles.size(), count,
                                                                          static_cast<std::uint32_t>(first), indices));
    Piece piece;
    piece.firstIndex = static_cast<std::uint32_t>(indices - m_scratch.data());
    piece.indexCount = kept;
    m_scratchCount = piece.firstIndex + kept;
    piece.state = state;
    piece.box = box;
    Place(piece);
    m_pieces.push_back(piece);
    if (look.second) AddSecondLayer(frame, look, uvData, first, count, piece);
}

const DrawState& SceneDrawer::OffThePage(Memo& memo, TextureBinder& textures, Look& look, const Vector2* uvs,
                                         std::size_t count, DrawVertex* out) {
    if (!look.mainBound) {
        look.state.texture = memo.Bind(textures, *look.main);
        look.mainBound = true;
    }
    for (size_t i = 0; i < count; ++i) {
        const Vector2 uv = uvs ? uvs[i] : Vector2::Zero();
        out[i].u = uv.x * look.scale.x + look.offset.x;
        out[i].v = uv.y * look.scale.y + look.offset.y;
    }
    return look.state;
}

SceneDrawer::ScreenBox SceneDrawer::DividedBox(const DrawVertex* out, std::size_t count) {
    ScreenBox box = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (size_t i = 0; i < count; ++i) {
        const float x = out[i].x / out[i].w, y = out[i].y / out[i].w;
        box.Add({x, y, x, y});
    }
    return box;
}

void SceneDrawer::AddSecondLayer(DrawFrame& frame, const Look& look, const Vector2* uvs, std::size_t first,
                                 std::size_t count, Piece piece) {
    const Material::TextureSlot& slot = *look.second;
    const size_t second = frame.vertices().size();
    DrawVertex* copy = frame.AppendVertices(count);
    const DrawVertex* base = frame.vertices().data() + first;
    for (size_t i = 0; i < count; ++i) {
        copy[i] = base[i];
        const Vector2 uv = uvs ? uvs[i] : Vector2::Zero();
        copy[i].u = uv.x * slot.scale.x + slot.offset.x;
        copy[i].v = uv.y * slot.scale.y + slot.offset.y;
    }
    // The same triangles over the copy.
    const std::uint32_t kept = piece.indexCount;
    std::uint32_t* again = ScratchIndices(kept);
    const std::uint32_t* firstIndices = m_scratch.data() + piece.firstIndex;
    const auto shift = static_cast<std::uint32_t>(second - first);
    for (std::uint32_t i = 0; i < kept; ++i) again[i] = firstIndices[i] + shift;
    piece.firstIndex = static_cast<std::uint32_t>(again - m_scratch.data());
    m_scratchCount = piece.firstIndex + kept;
    piece.firstLayer = false;
    piece.state = look.secondState;
    Place(piece);
    m_pieces.push_back(piece);
}

bool SceneDrawer::Commute(const DrawState& a, const DrawState& b) {
    // Adding light is the same in either order, where neither writes depth.
    return a.blend == BlendMode::Additive && b.blend == BlendMode::Additive && !a.depthWrite && !b.depthWrite;
}

void SceneDrawer::PlaceBack(Piece& piece) {
    const size_t runs = m_runs.size();
    const size_t stop = runs > static_cast<size_t>(kLookBackRuns) ? runs - kLookBackRuns : 0;
    for (size_t j = runs; j > stop; --j) {
        Run& run = m_runs[j - 1];
        if (run.state == piece.state) {
            run.box.Add(piece.box);
            ++run.pieces;
            piece.run = static_cast<std::uint32_t>(j - 1);
            return;
        }
        if (run.box.Meets(piece.box) && !Commute(run.state, piece.state)) break;
    }
    piece.run = static_cast<std::uint32_t>(runs);
    m_runs.push_back({piece.state, piece.box, 1});
}

int SceneDrawer::CommitRuns(DrawFrame& frame, const PixelRect& viewport, int& items) {
    // A counting sort of the pieces by run, keeping their order within a run.
    std::uint32_t start = 0;
    for (Run& run : m_runs) {
        const std::uint32_t n = run.pieces;
        run.pieces = start;
        start += n;
    }
    m_order.resize(m_pieces.size());
    for (std::uint32_t i = 0; i < m_pieces.size(); ++i) m_order[m_runs[m_pieces[i].run].pieces++] = i;

    std::size_t indexCount = 0;
    std::uint32_t begin = 0;
    const std::uint32_t* scratch = m_scratch.data();
    for (const Run& run : m_runs) {
        const std::size_t firstIndex = frame.indices().size();
        int drawn = 0;
        // Pieces whose indices lie one after another in the scratch list are copied together.
        std::uint32_t from = 0, to = 0;
        const auto flush = [&] {
            if (to == from) return;
            std::uint32_t* out = frame.AppendIndices(to - from);
            std::memcpy(out, scratch + from, (to - from) * sizeof(std::uint32_t));
            indexCount += to - from;
        };
        for (std::uint32_t k = begin; k < run.pieces; ++k) {
            const Piece& p = m_pieces[m_order[k]];
            if (p.indexCount == 0) continue;
            ++drawn;
            if (p.firstLayer) ++items;
            if (p.firstIndex != to) {
                flush();
                from = p.firstIndex;
            }
            to = p.firstIndex + p.indexCount;
        }
        flush();
        frame.CommitDraw(viewport, run.state, firstIndex, drawn);
        begin = run.pieces;
    }
    return static_cast<int>(indexCount / DrawFrame::kIndicesPerTriangle);
}

void SceneDrawer::Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
                        RenderRegistry::Stats& stats) {
    frame.Reset();
    const PixelRect screen{0, 0, screenWidth, screenHeight};
    frame.AddClear(screen, true, true, Color::Black());

    // Materials and textures stay alive through the build: a memo of them is good for this frame.
    Memo memo;
    const std::vector<Camera*>& cameras = RenderRegistry::CamerasInDrawOrder();
    m_cameras.assign(cameras.begin(), cameras.end());
    for (Camera* camera : m_cameras) {
        ++stats.cameras;
        const PixelRect viewport = ViewportOf(*camera, screenWidth, screenHeight);
        if (viewport.width <= 0 || viewport.height <= 0) continue;
        switch (camera->clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: frame.AddClear(viewport, true, true, camera->backgroundColor); break;
        case CameraClearFlags::Depth: frame.AddClear(viewport, false, true, Color::Black()); break;
        case CameraClearFlags::Nothing: break;
        }
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        RenderRegistry::CollectDrawItems(*camera, m_items, m_itemOrder);
        // Room for every piece the renderers can make (two layers each) and as many again, so that
        // a frame with more items than any before allocates nothing.
        const size_t mostPieces = 2 * RenderRegistry::renderers().size();
        if (m_pieces.capacity() < mostPieces) {
            m_pieces.reserve(2 * mostPieces);
            m_runs.reserve(2 * mostPieces);
            m_order.reserve(2 * mostPieces);
        }
        m_pieces.clear();
        m_runs.clear();
        m_scratchCount = 0;
        Matrix4x4 mvp;
        const size_t itemCount = m_itemOrder.size();
        for (size_t i = 0; i < itemCount; ++i) {
            // The meshes are scattered over the heap: ask for the next ones' data early, so that
            // their cache misses overlap this item's work.
            if (i + kPrefetchItems < itemCount) {
                const RenderRegistry::DrawItem* ahead = &m_items[m_itemOrder[i + kPrefetchItems]];
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof *ahead - 1);
            }
            if (i + kPrefetchMeshes < itemCount) __builtin_prefetch(m_items[m_itemOrder[i + kPrefetchMeshes]].mesh);
            if (i + kPrefetchData < itemCount) PrefetchData(m_items[m_itemOrder[i + kPrefetchData]].mesh);
            const RenderRegistry::DrawItem& item = m_items[m_itemOrder[i]];
            if (!item.mesh || !item.material) continue;
            Look& look = LookOf(memo, textures, *item.material);
            Multiply(viewProjection.m, item.matrix.m, mvp.m);
            AddPieces(frame, memo, textures, *item.mesh, look, mvp);
        }
        stats.triangles += CommitRuns(frame, viewport, stats.batches);
    }
}

} // namespace engine::sdl

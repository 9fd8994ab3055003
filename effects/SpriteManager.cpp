/*
 * Batches the frame's sprites into one mesh with a fixed number of quads. Awake settles the atlas
 * cells, sizes the queue and has Build create the mesh; afterwards the DrawSprite calls fill
 * records and height keys, and LateUpdate sorts the keys, writes a quad for each queued record and
 * parks quads left over from before. Indices stay fixed and quads are written in rising height, so
 * higher sprites come later in the mesh's drawing order. `m_nQueued` counts the records waiting
 * and `m_nWrite` the quads written in the current flush.
 */
#include "effects/SpriteManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "foundation/ManagerInstance.h"

using engine::Vector2;
using engine::Vector3;

engine::Handle<SpriteManager> SpriteManager::instance;

namespace {

constexpr int kCellTableFormat = 1;
// Has static lifetime because GetUV hands out a reference to it for a cell outside the table.
const std::array<Vector2, 4> kNoUVs{};
// Vertex colour of a sprite: the blend goes into alpha; the colour channels let the atlas show.
constexpr float kVertexRgb = 1.0f;

} // namespace

// ---- Sprite -----------------------------------------------------------------------------------

void SpriteManager::Sprite::Init() {
    // Cell coordinates count v downwards from the top, the mesh counts it upwards, hence 1 − v. A
    // cell at (0.25, 0.5) of size (0.25, 0.25) gets v = 0.5 on its top edge and 0.25 on its bottom
    // edge. The corners run top left, top right, bottom right, bottom left and must match
    // AnchoredCorners, or the picture appears turned or mirrored.
    const float u = UvStart.x;
    const float v = UvStart.y;
    const float w = UvSize.x;
    const float h = UvSize.y;
    baseUVs[0] = Vector2(u, 1.0f - v);
    baseUVs[1] = Vector2(u + w, 1.0f - v);
    baseUVs[2] = Vector2(u + w, 1.0f - v - h);
    baseUVs[3] = Vector2(u, 1.0f - v - h);
}

Vector2 SpriteManager::Sprite::GetUV(int index) const {
    // An index outside the quad reads corner 0 instead of running off the array.
    if (index < 0 || index >= kVerticesPerQuad) index = 0;
    return baseUVs[static_cast<size_t>(index)];
}

void SpriteManager::Sprite::DescribeRecord(engine::RecordBuilder<Sprite>& b) {
    b.Field("UvStart", &Sprite::UvStart);
    b.Field("UvSize", &Sprite::UvSize);
}

// ---- set-up -----------------------------------------------------------------------------------

void SpriteManager::Describe(engine::TypeBuilder& b) {
    // A sprite queued after this component's LateUpdate waits for the next frame's flush, so this
    // order sets the deadline for queueing.
    b.ExecutionOrder(kFlushExecutionOrder);
    b.Field("SpritesNumber", &SpriteManager::SpritesNumber);
    b.Field("Zaczepienie", &SpriteManager::Zaczepienie);
    b.Field("sprajty", &SpriteManager::sprajty);
    b.Field("_CellTable", &SpriteManager::_CellTable);
    b.Field("MaxSpriteUsed", &SpriteManager::MaxSpriteUsed);
}

void SpriteManager::Awake() {
    // Clamping comes before the sizes below are derived; a negative count cast to size_t would ask
    // for an enormous buffer.
    if (SpritesNumber < 0 || SpritesNumber > kMaxSpritesNumber) {
        engine::Log::Error("SpriteManager: SpritesNumber " + std::to_string(SpritesNumber) + " is outside 0.." +
                               std::to_string(kMaxSpritesNumber) + "; clamped",
                           gameObject());
        SpritesNumber = std::clamp(SpritesNumber, 0, kMaxSpritesNumber);
    }
    // The table has to be in place before Build, which computes the corner coordinates of the
    // cells it finds. A failed load is logged and the cells from the scene are used, so the result
    // is not needed here.
    if (!_CellTable.empty()) LoadCellTable();
    m_nCapacity = SpritesNumber + kExtraSprites;
    m_SpritesData.assign(static_cast<size_t>(m_nCapacity), SpriteData{});
    m_vDataToSort.assign(static_cast<size_t>(m_nCapacity), SortKey{});
    m_vSortScratch.assign(static_cast<size_t>(m_nCapacity), SortKey{});
    m_nQueued = 0;
    m_nWrite = 0;
    Build();
    // Registration comes last, once the buffers and the mesh that the drawing calls depend on
    // exist.
    ManagerInstance::Register(instance, this);
}

std::array<Vector3, 4> SpriteManager::AnchoredCorners(eZaczepienie anchor) {
    // The quad starts with its top left corner at the origin, x to the right and z negative
    // downwards; the shift then brings the chosen anchor to the origin. For Center the shift
    // (−0.5, 0.5) puts corner 0 at (−0.5, 0.5) and corner 2 at (0.5, −0.5).
    std::array<Vector3, 4> c = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, -1), Vector3(0, 0, -1)};
    float dx = 0.0f;
    float dz = 0.0f;
    switch (anchor) {
    case eZaczepienie::LewyGorny: break;
    case eZaczepienie::PrawyGorny: dx = -1.0f; break;
    case eZaczepienie::LewyDolny: dz = 1.0f; break;
    case eZaczepienie::PrawyDolny:
        dx = -1.0f;
        dz = 1.0f;
        break;
    case eZaczepienie::Center:
        dx = -0.5f;
        dz = 0.5f;
        break;
    }
    for (Vector3& v : c) {
        v.x += dx;
        v.z += dz;
    }
    return c;
}

void SpriteManager::Build() {
    for (Sprite& s : sprajty) s.Init();
    if (sprajty.empty())
        engine::Log::Error("SpriteManager: no atlas cells (sprajty is empty); sprites are not drawn", gameObject());

    const size_t vertexCount = static_cast<size_t>(m_nCapacity) * kVerticesPerQuad;
    m_baseVertices = AnchoredCorners(Zaczepienie);
    std::vector<uint32_t> triangles;
    createTriangles(triangles);

    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    if (!GetComponent<engine::Renderer>())
        engine::Log::Warning("SpriteManager: no renderer on the object; the batch is built but not drawn",
                             gameObject());
    // The mesh is created and handed to the filter once; a repeated Build refills the same object.
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>("SpriteManager batch");
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    // With its four vertices on one point a quad has no area, so slots that have not been written
    // yet show nothing.
    m_mesh->SetVertices(std::vector<Vector3>(vertexCount, m_vCleanPos));
    m_mesh->SetUV(std::vector<Vector2>(vertexCount, Vector2::Zero()));
    m_mesh->SetColors(std::vector<engine::Color>(vertexCount, engine::Color(kVertexRgb, kVertexRgb, kVertexRgb, 1.0f)));
    m_mesh->SetTriangles(std::move(triangles));
    // Never culled: the batch is drawn wherever its sprites are.
    m_mesh->SetBounds(engine::Bounds(Vector3::Zero(), Vector3(kNeverCulledSize, kNeverCulledSize, kNeverCulledSize)));
    m_mesh->MarkChanged();
}

void SpriteManager::createTriangles(std::vector<uint32_t>& triangles) const {
    triangles.resize(static_cast<size_t>(m_nCapacity) * kIndicesPerQuad);
    for (int k = 0; k < m_nCapacity; ++k) {
        // Quad k owns four vertices in a row, split along the diagonal from corner 1 to corner 3:
        // for k = 2 the base is 8 and the indices are 8, 9, 11 and 9, 10, 11.
        const auto base = static_cast<uint32_t>(k * kVerticesPerQuad);
        uint32_t* t = &triangles[static_cast<size_t>(k) * kIndicesPerQuad];
        t[0] = base;
        t[1] = base + 1;
        t[2] = base + 3;
        t[3] = base + 1;
        t[4] = base + 2;
        t[5] = base + 3;
    }
}

bool SpriteManager::LoadCellTable() {
    const std::filesystem::path path = engine::ContentFiles::Path("data", _CellTable, ".json");
    const std::string file = "data/" + _CellTable + ".json";
    // Logs and returns false, so that each check below can report and leave in a single statement.
    auto fail = [&](const std::string& key, const std::string& msg) {
        engine::Log::Error("SpriteManager: cell table " + file + (key.empty() ? "" : " at " + key) + ": " + msg +
                               "; keeping the scene's cells",
                           gameObject());
        return false;
    };
    if (path.empty()) return fail("", "the name leaves the data folder");
    engine::JsonDocument document;
    if (std::string why; !engine::DataFile::ReadJson(path, document, why)) return fail("", why);
    const engine::JsonValue& j = document.root();
    // A number equal to the expected one (1 and 1.0 alike).
    auto isNumber = [](const engine::JsonValue& v, double n) { return v.is_number() && v.get<double>() == n; };
    if (!j.is_object()) return fail("", "not a JSON object");
    if (!isNumber(j["format"], kCellTableFormat)) return fail("format", "expected " + std::to_string(kCellTableFormat));
    if (!j.contains("cells") || !j["cells"].is_array()) return fail("cells", "expected a list");
    const auto& cells = j["cells"];
    if (cells.empty() || cells.size() > static_cast<size_t>(kMaxTableCells))
        return fail("cells", "expected 1.." + std::to_string(kMaxTableCells) + " cells");
    // The finite check keeps infinities and NaN out of the texture coordinates.
    auto readPair = [](const engine::JsonValue& v, Vector2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = Vector2(v[0].get<float>(), v[1].get<float>());
        return std::isfinite(out.x) && std::isfinite(out.y);
    };
    // Cells are gathered in a local table and moved over at the end, so an error in a late entry
    // leaves `sprajty` untouched.
    std::vector<Sprite> table;
    table.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string key = "cells[" + std::to_string(i) + "]";
        const auto& c = cells[i];
        if (!c.is_object()) return fail(key, "expected an object");
        // The index is optional, but where present it must equal the position in the list. Sprites
        // refer to cells by position, so an inserted or shuffled entry would otherwise show wrong
        // pictures without a message.
        if (c.contains("index") && !isNumber(c["index"], static_cast<double>(i)))
            return fail(key + ".index", "expected " + std::to_string(i));
        Sprite s;
        if (!c.contains("UvStart") || !readPair(c["UvStart"], s.UvStart))
            return fail(key + ".UvStart", "expected two numbers");
        if (!c.contains("UvSize") || !readPair(c["UvSize"], s.UvSize))
            return fail(key + ".UvSize", "expected two numbers");
        table.push_back(s);
    }
    sprajty = std::move(table);
    return true;
}

// ---- queueing ---------------------------------------------------------------------------------

bool SpriteManager::CheckCell(int nId) const {
    // The cast turns a negative id into a very large number, so one comparison covers both ends:
    // −1 becomes 4294967295 and fails.
    if (static_cast<unsigned>(nId) < sprajty.size()) return true;
    ReportBadCell(nId);
    return false;
}

void SpriteManager::ReportBadCell(int nId) const {
    // Each bad id is logged once, as a caller may ask for the same cell on every frame.
    if (std::find(m_vReportedBadIds.begin(), m_vReportedBadIds.end(), nId) != m_vReportedBadIds.end()) return;
    m_vReportedBadIds.push_back(nId);
    engine::Log::Error("SpriteManager: atlas cell " + std::to_string(nId) + " is outside the table of " +
                           std::to_string(sprajty.size()) + " cells; sprite skipped",
                       gameObject());
}

namespace {
// A float as an unsigned integer in the same order (negative below positive).
inline uint32_t OrderedBits(float f) {
    // Bit patterns of positive floats already rise with their value, so setting the top bit lifts
    // them above the negatives; those run backwards and are inverted. −2 gives 0x3FFFFFFF, −1
    // gives 0x407FFFFF and 1 gives 0xBF800000. Negative zero lands just below positive zero.
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
} // namespace

SpriteManager::SpriteData* SpriteManager::NextRecord(int nId, float y) {
    // A full queue drops the sprite silently. Both checks come before the counter moves, so a
    // rejected sprite takes no slot, and callers must handle the null result.
    if (m_nQueued >= m_nCapacity) return nullptr;
    if (!CheckCell(nId)) return nullptr;
    const auto n = static_cast<uint32_t>(m_nQueued++);
    m_vDataToSort[n] = SortKey{OrderedBits(y), n};
    return &m_SpritesData[n];
}

// Records are reused without being cleared, so the angle and size may still hold an earlier
// sprite's values here. WriteSprite reads the transform instead, which is why each DrawSprite kind
// must set it.
void SpriteManager::DrawSpriteT(const Vector3& vPos, float fBlend, int nId) {
    SpriteData* d = NextRecord(nId, vPos.y);
    if (!d) return;
    d->m_eDrawType = SpriteData::EDrawType::Type_T;
    d->m_vPos = vPos;
    d->m_fBlend = fBlend;
    d->m_nId = nId;
    SetTransform(*d, 0.0f, 1.0f, 1.0f, 1.0f);
}

void SpriteManager::DrawSpriteTR(const Vector3& vPos, float fAngle, float fBlend, int nId) {
    SpriteData* d = NextRecord(nId, vPos.y);
    if (!d) return;
    d->m_eDrawType = SpriteData::EDrawType::Type_TR;
    d->m_vPos = vPos;
    d->m_fAngle = fAngle;
    d->m_fBlend = fBlend;
    d->m_nId = nId;
    SetTransform(*d, fAngle, 1.0f, 1.0f, 1.0f);
}

void SpriteManager::DrawSpriteTS(const Vector3& vPos, float fSize, float fBlend, int nId) {
    SpriteData* d = NextRecord(nId, vPos.y);
    if (!d) return;
    d->m_eDrawType = SpriteData::EDrawType::Type_TS;
    d->m_vPos = vPos;
    d->m_fSize = fSize;
    d->m_fBlend = fBlend;
    d->m_nId = nId;
    SetTransform(*d, 0.0f, fSize, fSize, fSize);
}

void SpriteManager::DrawSpriteTSS(const Vector3& vPos, float fSizeX, float fSizeZ, float fBlend, int nId) {
    SpriteData* d = NextRecord(nId, vPos.y);
    if (!d) return;
    d->m_eDrawType = SpriteData::EDrawType::Type_TSS;
    d->m_vPos = vPos;
    d->m_fSize = fSizeX;
    d->m_fSize2 = fSizeZ;
    d->m_fBlend = fBlend;
    d->m_nId = nId;
    // fSizeX stretches the quad along x and fSizeZ along z; without a turn these are the quad's
    // own sides.
    SetTransform(*d, 0.0f, fSizeX, 1.0f, fSizeZ);
}

void SpriteManager::DrawSpriteTRS(const Vector3& vPos, float fAngle, float fSize, float fBlend, int nId) {
    SpriteData* d = NextRecord(nId, vPos.y);
    if (!d) return;
    d->m_eDrawType = SpriteData::EDrawType::Type_TRS;
    d->m_vPos = vPos;
    d->m_fAngle = fAngle;
    d->m_fSize = fSize;
    d->m_fBlend = fBlend;
    d->m_nId = nId;
    SetTransform(*d, fAngle, fSize, fSize, fSize);
}

void SpriteManager::drawSprite(const Vector3& vPos, float fSize, float fAngle, float fBlend, int nId) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    // The DrawSprite kinds do not make this test themselves.
    if (!(fSize > 0.0f) || !(fBlend > 0.0f)) return;
    // The exact comparisons pick the simplest kind that fits: size 2 with angle 0 goes to
    // DrawSpriteTS, size 1 with angle 30 to DrawSpriteTR.
    if (fSize != 1.0f && fAngle != 0.0f) DrawSpriteTRS(vPos, fAngle, fSize, fBlend, nId);
    else if (fSize != 1.0f) DrawSpriteTS(vPos, fSize, fBlend, nId);
    else if (fAngle != 0.0f) DrawSpriteTR(vPos, fAngle, fBlend, nId);
    else DrawSpriteT(vPos, fBlend, nId);
}

const std::array<Vector2, 4>& SpriteManager::GetUV(int nSpriteID) const {
    if (!CheckCell(nSpriteID)) return kNoUVs;
    return sprajty[static_cast<size_t>(nSpriteID)].baseUVs;
}

int SpriteManager::CompareSpriteData(const SpriteData& x, const SpriteData& y) {
    // A NaN height fails both tests and so compares equal to everything; the flush orders by the
    // integer keys instead.
    if (x.m_vPos.y < y.m_vPos.y) return -1;
    if (x.m_vPos.y > y.m_vPos.y) return 1;
    return 0;
}

// ---- the flush --------------------------------------------------------------------------------

void SpriteManager::LateUpdate() {
    // This order matters: drawing leaves `m_nWrite` at the number of sprites written, and
    // clearQueue parks quads from that position on.
    DrawAllSprites();
    clearQueue();
}

void SpriteManager::SetTransform(SpriteData& d, float fAngle, float sx, float sy, float sz) {
    // Rotation about +y: x' = x cos a + z sin a, z' = -x sin a + z cos a; scaled after turning.
    float c = 1.0f;
    float s = 0.0f;
    // Skipping the trigonometry saves work for unturned sprites and keeps their cosine at exactly
    // 1 and sine at exactly 0.
    if (fAngle != 0.0f) {
        const float a = fAngle * engine::Mathf::Deg2Rad;
        c = std::cos(a);
        s = std::sin(a);
    }
    // For size 2 and 90 degrees, c is about 0 and s is 1, so xz = 2 and zx = −2: the quad's +x
    // side ends up pointing along −z with length 2.
    d.xx = sx * c;
    d.xz = sx * s;
    d.zx = -sz * s;
    d.zz = sz * c;
    d.yy = sy;
}

void SpriteManager::WriteSprite(const SpriteData& d) {
    // There is no capacity check here. Queued sprites fit because NextRecord stops at
    // `m_nCapacity`, and parked quads fit because they were written in an earlier flush.
    const size_t first = static_cast<size_t>(m_nWrite) * kVerticesPerQuad;
    Vector3* __restrict v = m_mesh->MutableVertices().data() + first;
    Vector2* __restrict uv = m_mesh->MutableUV().data() + first;
    engine::Color* __restrict col = m_mesh->MutableColors().data() + first;
    // The id is checked again because parked quads ask for cell 0 without passing through
    // CheckCell, and the table may be empty.
    const Vector2* cell = static_cast<unsigned>(d.m_nId) < sprajty.size()
                              ? sprajty[static_cast<size_t>(d.m_nId)].baseUVs.data()
                              : kNoUVs.data();
    // The anchored unit quad lies at height 0 with corner 1 one unit right of corner 0 and corner 3
    // one unit below it, so the transformed corners are corner 0 plus the images of +x and -z.
    const Vector3& b0 = m_baseVertices[0];
    const float ex = d.xx, ez = d.zx; // image of +x
    const float fx = d.xz, fz = d.zz; // image of +z
    // Only corner 0 needs the full transform. Centred, unturned, with size 2 at x = 10 and z = 20,
    // it lands at (10 − 1, 20 + 1) = (9, 21), and corner 2 follows at (9 + 2, 21 − 2) = (11, 19).
    const float x0 = d.m_vPos.x + ex * b0.x + fx * b0.z;
    const float z0 = d.m_vPos.z + ez * b0.x + fz * b0.z;
    const float y = d.m_vPos.y;
    v[0] = Vector3(x0, y, z0);
    v[1] = Vector3(x0 + ex, y, z0 + ez);
    v[2] = Vector3(x0 + ex - fx, y, z0 + ez - fz);
    v[3] = Vector3(x0 - fx, y, z0 - fz);
    const engine::Color color(kVertexRgb, kVertexRgb, kVertexRgb, d.m_fBlend);
    for (size_t i = 0; i < kVerticesPerQuad; ++i) {
        uv[i] = cell[i];
        col[i] = color;
    }
    ++m_nWrite;
}

void SpriteManager::DrawSpriteT1(const Vector3& vPos, float fBlend, int nId) {
    // Writes to the mesh directly, past the queue and the sort, with the transform a fresh
    // SpriteData starts with. It uses the slot at `m_nWrite`, so it belongs inside a flush.
    SpriteData d;
    d.m_vPos = vPos;
    d.m_fBlend = fBlend;
    d.m_nId = nId;
    WriteSprite(d);
}

void SpriteManager::SortQueue() {
    // Both sorts are stable on the height keys and allocate nothing, so they order alike.
    const size_t n = static_cast<size_t>(m_nQueued);
    if (n < 2) return;
    // Short queues use an insertion sort, which avoids clearing and summing the radix counters.
    // The strict > below leaves equal heights in the order they were queued.
    if (n <= kInsertionSortMost) {
        SortKey* keys = m_vDataToSort.data();
        for (size_t i = 1; i < n; ++i) {
            const SortKey e = keys[i];
            size_t j = i;
            for (; j > 0 && keys[j - 1].key > e.key; --j) keys[j] = keys[j - 1];
            keys[j] = e;
        }
        return;
    }
    // Least-significant-digit radix sort: no comparisons, four passes over the queue.
    constexpr uint32_t kMask = kRadixBuckets - 1;
    // One read fills the counters of every pass, because moving keys around does not change how
    // often a digit occurs. The top digit needs no mask, as no bits lie above it.
    uint32_t counts[kRadixPasses][kRadixBuckets] = {};
    const SortKey* keys = m_vDataToSort.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t k = keys[i].key;
        ++counts[0][k & kMask];
        ++counts[1][(k >> kRadixBits) & kMask];
        ++counts[2][(k >> (2 * kRadixBits)) & kMask];
        ++counts[3][k >> (3 * kRadixBits)];
    }
    SortKey* from = m_vDataToSort.data();
    SortKey* to = m_vSortScratch.data();
    for (int p = 0; p < kRadixPasses; ++p) {
        uint32_t* __restrict count = counts[p];
        const int shift = p * kRadixBits;
        // If the first key's digit occurs n times, this pass would change nothing. It is skipped
        // without a swap, so `from` still points at the current data.
        if (count[(from[0].key >> shift) & kMask] == n) continue; // every key shares this digit
        // Turns the counts into start positions: counts of 2, 0 and 3 become 0, 2 and 2.
        uint32_t sum = 0;
        for (int b = 0; b < kRadixBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        const SortKey* __restrict src = from;
        SortKey* __restrict dst = to;
        // Reading front to back keeps keys with equal digits in order, and later passes rely on
        // that to preserve the work of earlier ones.
        for (size_t i = 0; i < n; ++i) {
            const SortKey e = src[i];
            dst[count[(e.key >> shift) & kMask]++] = e;
        }
        std::swap(from, to);
    }
    // After an odd number of passes that really ran, the result sits in the scratch buffer and has
    // to be copied back to where DrawAllSprites reads it.
    if (from != m_vDataToSort.data()) std::copy(from, from + n, m_vDataToSort.data());
}

void SpriteManager::DrawAllSprites() {
    if (!m_mesh) return;
    SortQueue();
    // Sorting moved just the small keys; each key's index leads back to its record, which stays
    // where it was queued.
    m_nWrite = 0;
    // Every kind is written through its record's transform, so the loop does not branch on it.
    for (int i = 0; i < m_nQueued; ++i) WriteSprite(m_SpritesData[m_vDataToSort[static_cast<size_t>(i)].index]);
}

void SpriteManager::clearQueue() {
    // The queue is emptied even without a mesh; otherwise it would fill up and refuse new sprites.
    m_nQueued = 0;
    if (!m_mesh) return;
    // The peak is taken before parking, which also advances `m_nWrite`. If the last count was 10
    // and 7 sprites were drawn now, quads 7, 8 and 9 are parked.
    if (m_nWrite > MaxSpriteUsed) MaxSpriteUsed = m_nWrite;
    // Park the quads a busier frame left behind.
    while (m_nWrite < m_nLastNumQueue) DrawSpriteT1(m_vCleanPos, 1.0f, 0);
    // Marked once, after both the drawn and the parked quads are in place.
    m_mesh->MarkChanged();
    // The saved count includes the parked quads, so it does not fall in quieter frames.
    m_nLastNumQueue = m_nWrite;
    m_nWrite = 0;
}

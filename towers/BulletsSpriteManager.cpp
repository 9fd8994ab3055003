/*
 * Collects the sprite quads asked for during a frame and shows them as one mesh. The draw methods
 * all end in Queue, which writes a quad's corners, atlas coordinates and colour straight into the
 * next free slot of the mesh arrays. LateUpdate closes the frame: it moves slots left over from
 * before off the stage, marks the mesh changed and starts again at slot 0. Awake must have built
 * the mesh first, and a quad queued after the flush belongs to the next frame.
 */
#include "towers/BulletsSpriteManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "foundation/ManagerInstance.h"

using engine::Vector2;
using engine::Vector3;

engine::Handle<BulletsSpriteManager> BulletsSpriteManager::instance;

void BulletsSpriteManager::Describe(engine::TypeBuilder& b) {
    // The flush must come after the components that queue quads in the same frame; a quad queued
    // later would show up one frame late.
    b.ExecutionOrder(kFlushExecutionOrder);
    b.Field("MaxSpriteUsed", &BulletsSpriteManager::MaxSpriteUsed);
    b.Field("SpritesNumber", &BulletsSpriteManager::SpritesNumber);
    b.Field("Zaczepienie", &BulletsSpriteManager::Zaczepienie);
    b.Field("sprajty", &BulletsSpriteManager::sprajty);
}

void BulletsSpriteManager::Awake() {
    // The clamp comes before Build because the array sizes are computed from this number; a
    // negative one turned into size_t would ask for a huge allocation. For example, -5 becomes 0.
    if (SpritesNumber < 0 || SpritesNumber > kMaxSpritesNumber) {
        engine::Log::Error("BulletsSpriteManager: SpritesNumber " + std::to_string(SpritesNumber) + " is outside 0.." +
                               std::to_string(kMaxSpritesNumber) + "; clamped",
                           gameObject());
        SpritesNumber = std::clamp(SpritesNumber, 0, kMaxSpritesNumber);
    }
    queue_sprite_id = 0;
    Build();
    // Registration comes last, when the mesh and its arrays are ready to take quads.
    ManagerInstance::Register(instance, this);
}

// Sizes the arrays once for the full capacity, so that drawing only overwrites entries and never
// has to grow them. An empty cell table does not stop the build; CheckCell then turns every sprite
// away.
void BulletsSpriteManager::Build() {
    for (Sprite& s : sprajty) s.Init();
    if (sprajty.empty())
        engine::Log::Error("BulletsSpriteManager: no atlas cells (sprajty is empty); nothing is drawn", gameObject());
    baseVertices = SpriteManager::AnchoredCorners(Zaczepienie);
    m_nCapacity = SpritesNumber + kExtraSlots;
    const size_t vertexCount = static_cast<size_t>(m_nCapacity) * kVerticesPerQuad;
    // Two triangles for each drawn slot; the spare slots' entries stay 0 and draw nothing.
    std::vector<uint32_t> triangles(
        static_cast<size_t>(SpritesNumber) * kIndicesPerQuad + static_cast<size_t>(kExtraSlots) * kIndicesPerQuad, 0u);
    // The indices are fixed per slot and are not touched when drawing. With four vertices a quad,
    // slot 2 starts at vertex 8 and gets the triangles 8, 9, 11 and 9, 10, 11, which share the
    // diagonal from 9 to 11.
    for (int s = 0; s < SpritesNumber; ++s) {
        const auto v = static_cast<uint32_t>(s * kVerticesPerQuad);
        uint32_t* t = &triangles[static_cast<size_t>(s) * kIndicesPerQuad];
        t[0] = v;
        t[1] = v + 1;
        t[2] = v + 3;
        t[3] = v + 1;
        t[4] = v + 2;
        t[5] = v + 3;
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    if (!GetComponent<engine::Renderer>())
        engine::Log::Warning("BulletsSpriteManager: no renderer on the object; the batch is built but not drawn",
                             gameObject());
    // The mesh object is made once and handed to the filter; another Build refills the same
    // object, so the filter's reference stays good.
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>("BulletsSpriteManager batch");
        filter->SetMesh(mesh);
    }
    mesh->Clear();
    // Until a slot is first used, its corners all lie on one point with alpha 0, so it shows
    // nothing.
    mesh->SetVertices(std::vector<Vector3>(vertexCount, m_vCleanPos));
    mesh->SetUV(std::vector<Vector2>(vertexCount, Vector2::Zero()));
    mesh->SetColors(std::vector<engine::Color>(vertexCount, engine::Color(1.0f, 1.0f, 1.0f, 0.0f)));
    mesh->SetTriangles(std::move(triangles));
    // The vertices move every frame and the bounds are not recomputed, so one huge fixed box keeps
    // the batch from being culled while its quads are in view.
    mesh->SetBounds(engine::Bounds(Vector3::Zero(), Vector3(kNeverCulledSize, kNeverCulledSize, kNeverCulledSize)));
    mesh->MarkChanged();
}

bool BulletsSpriteManager::CheckCell(int nSprite) {
    // The cast to unsigned checks both ends at once: -1 becomes 4294967295, which is beyond the
    // table.
    if (static_cast<unsigned>(nSprite) < sprajty.size()) return true;
    // Each bad number is logged once, as a caller may ask for it every frame.
    if (std::find(m_vReportedBadCells.begin(), m_vReportedBadCells.end(), nSprite) == m_vReportedBadCells.end()) {
        m_vReportedBadCells.push_back(nSprite);
        engine::Log::Error("BulletsSpriteManager: sprite " + std::to_string(nSprite) + " is outside the table of " +
                               std::to_string(sprajty.size()) + " cells; quad skipped",
                           gameObject());
    }
    return false;
}

// Writes one quad to the next slot. The angle is in degrees, blend becomes the alpha, and sx and
// sz scale about the anchor that is built into baseVertices.
void BulletsSpriteManager::Queue(const Vector3& pos, float angle, float sx, float sz, float blend, int nSprite) {
    if (!mesh) return;
    // Every dropped quad is counted but only the first is logged. The test also guards the raw
    // pointer writes below, which have no bounds check of their own.
    if (queue_sprite_id >= m_nCapacity) {
        ++m_nDropped;
        if (!m_bReportedFull) {
            m_bReportedFull = true;
            engine::Log::Error("BulletsSpriteManager: more than " + std::to_string(m_nCapacity) +
                                   " quads in one frame; the rest are dropped (raise SpritesNumber)",
                               gameObject());
        }
        return;
    }
    // A refused cell returns before the slot number advances, so it leaves no gap in the batch.
    if (!CheckCell(nSprite)) return;
    // Cosine 1 and sine 0 are the turn by 0 degrees, so unturned quads skip the trigonometry.
    float c = 1.0f;
    float s = 0.0f;
    if (angle != 0.0f) {
        const float a = angle * engine::Mathf::Deg2Rad;
        c = std::cos(a);
        s = std::sin(a);
    }
    const size_t first = static_cast<size_t>(queue_sprite_id) * kVerticesPerQuad;
    Vector3* v = mesh->MutableVertices().data() + first;
    Vector2* uv = mesh->MutableUV().data() + first;
    engine::Color* col = mesh->MutableColors().data() + first;
    const std::array<Vector2, 4>& cell = sprajty[static_cast<size_t>(nSprite)].baseUVs;
    const engine::Color colour(1.0f, 1.0f, 1.0f, blend);
    for (size_t i = 0; i < kVerticesPerQuad; ++i) {
        const Vector3& b = baseVertices[i];
        // Scaling comes before the turn, so it follows the quad's own axes. At 90 degrees c is 0
        // and s is 1, and a corner at (1, 0, 0) lands at (0, 0, -1) from pos. The height b.y is
        // neither scaled nor turned.
        const float x = b.x * sx;
        const float z = b.z * sz;
        // A turn about +y: x' = x cos a + z sin a, z' = -x sin a + z cos a.
        v[i] = Vector3(pos.x + x * c + z * s, pos.y + b.y, pos.z - x * s + z * c);
        uv[i] = cell[i];
        col[i] = colour;
    }
    ++queue_sprite_id;
}

void BulletsSpriteManager::DrawSpriteT(const Vector3& pos, float blend, int nSprite) {
    Queue(pos, 0.0f, 1.0f, 1.0f, blend, nSprite);
}

void BulletsSpriteManager::DrawSpriteTS(const Vector3& pos, float size, float blend, int nSprite) {
    Queue(pos, 0.0f, size, size, blend, nSprite);
}

void BulletsSpriteManager::DrawSpriteTR(const Vector3& pos, float angle, float blend, int nSprite) {
    Queue(pos, angle, 1.0f, 1.0f, blend, nSprite);
}

void BulletsSpriteManager::DrawSpriteTRS(const Vector3& pos, float angle, float size, float blend, int nSprite) {
    Queue(pos, angle, size, size, blend, nSprite);
}

void BulletsSpriteManager::DrawSpriteTRS(const Vector3& pos, float angle, const Vector3& size, float blend,
                                         int nSprite) {
    // Only x and z of the size count, as the quad is scaled in the ground plane; size.y is
    // ignored.
    Queue(pos, angle, size.x, size.z, blend, nSprite);
}

void BulletsSpriteManager::drawSprite(const Vector3& pos, float size, float angle, float blend, int nSprite) {
    // Written as negated tests so that NaN is refused along with zero and negative values. The
    // DrawSprite methods called directly have no such filter.
    if (!(size > 0.0f) || !(blend > 0.0f)) return;
    if (size == 1.0f && angle == 0.0f) DrawSpriteT(pos, blend, nSprite);
    else if (angle == 0.0f) DrawSpriteTS(pos, size, blend, nSprite);
    else if (size == 1.0f) DrawSpriteTR(pos, angle, blend, nSprite);
    else DrawSpriteTRS(pos, angle, size, blend, nSprite);
}

void BulletsSpriteManager::LateUpdate() { clearQueue(); }

// Parks the slots that were filled at the last flush but not in this frame; otherwise their old
// quads would stay visible. If the last flush ended at 10 and this frame queued 6, slots 6 to 9
// are parked.
void BulletsSpriteManager::clearQueue() {
    if (!mesh) return;
    // Taken before parking, so the peak counts only the quads that were really asked for.
    MaxSpriteUsed = std::max(MaxSpriteUsed, queue_sprite_id);
    // The limit matters for the loop: at full capacity Queue returns without advancing the slot
    // number, and the loop would never end.
    const int last = std::min(m_nLastNumQueue, m_nCapacity);
    // Parked quads show cell 0 at full opacity, off the stage.
    const int parkCell = sprajty.empty() ? -1 : 0;
    while (queue_sprite_id < last) {
        // With no cells Queue would refuse the parking quad and not advance, so the corners are
        // moved by hand and the slot number is raised here.
        if (parkCell < 0) {
            const size_t first = static_cast<size_t>(queue_sprite_id) * kVerticesPerQuad;
            for (size_t i = 0; i < kVerticesPerQuad; ++i) mesh->MutableVertices()[first + i] = m_vCleanPos;
            ++queue_sprite_id;
        } else {
            DrawSpriteT(m_vCleanPos, 1.0f, parkCell);
        }
    }
    mesh->MarkChanged();
    // The slot number now includes the parked quads, so the stored count does not fall after a
    // quieter frame: in the example above it stays 10.
    m_nLastNumQueue = queue_sprite_id;
    queue_sprite_id = 0;
}

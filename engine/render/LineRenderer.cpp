#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr float kTinyLength = 1e-6f;
constexpr int kVerticesPerPoint = 2;
constexpr int kIndicesPerSegment = 6;
} // namespace

void LineRenderer::Describe(TypeBuilder& b) {
    Renderer::Describe(b);
    b.Field("positions", &LineRenderer::positions);
    b.Field("startWidth", &LineRenderer::startWidth);
    b.Field("endWidth", &LineRenderer::endWidth);
    b.Field("startColor", &LineRenderer::startColor);
    b.Field("endColor", &LineRenderer::endColor);
    b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    b.Field("alignment", &LineRenderer::alignment);
}

LineRenderer::LineRenderer() : m_mesh(std::make_shared<Mesh>("Line")) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0u); }

void LineRenderer::SetPosition(int i, const Vector3& p) {
    if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && static_cast<size_t>(i) < positions.size() ? positions[static_cast<size_t>(i)] : Vector3::Zero();
}

Vector3 LineRenderer::WorldPoint(size_t i) const {
    return useWorldSpace ? positions[i] : transform()->TransformPoint(positions[i]);
}

void LineRenderer::BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic) {
    size_t n = positions.size() >= 2 ? positions.size() : 0;
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(WorldPoint(i - 1), WorldPoint(i));
    if (!(total > kTinyLength)) n = 0;
    auto& verts = m_mesh->MutableVertices();
    auto& uvs = m_mesh->MutableUV();
    auto& colors = m_mesh->MutableColors();
    auto& tris = m_mesh->MutableTriangles();
    verts.resize(n * kVerticesPerPoint);
    uvs.resize(n * kVerticesPerPoint);
    colors.resize(n * kVerticesPerPoint);
    tris.resize(n > 0 ? (n - 1) * kIndicesPerSegment : 0);
    Vector3 lastSide = Vector3::Right();
    float travelled = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = WorldPoint(i);
        if (i > 0) travelled += Vector3::Distance(WorldPoint(i - 1), p);
        // Direction of the line here, from the first point towards the last.
        const Vector3 along =
            i == 0 ? WorldPoint(1) - p : (i + 1 < n ? WorldPoint(i + 1) - WorldPoint(i - 1) : p - WorldPoint(i - 1));
        const Vector3 normal =
            alignment == LineAlignment::Up ? Vector3::Up() : (orthographic ? -viewForward : viewPosition - p);
        Vector3 side = Vector3::Cross(along, normal);
        const float len = side.magnitude();
        side = len > kTinyLength ? side / len : lastSide;
        lastSide = side;
        const float t = Mathf::Clamp01(travelled / total);
        const float half = Mathf::Lerp(startWidth, endWidth, t) * 0.5f;
        const Color c = Color::Lerp(startColor, endColor, t);
        const size_t v = i * kVerticesPerPoint;
        verts[v] = p + side * half;
        verts[v + 1] = p - side * half;
        uvs[v] = Vector2(t, 1.0f);
        uvs[v + 1] = Vector2(t, 0.0f);
        colors[v] = c;
        colors[v + 1] = c;
        if (i + 1 < n) {
            const auto a = static_cast<uint32_t>(v);
            const size_t k = i * kIndicesPerSegment;
            // Wound like the trail's ribbon.
            tris[k + 0] = a;
            tris[k + 1] = a + 1;
            tris[k + 2] = a + 2;
            tris[k + 3] = a + 1;
            tris[k + 4] = a + 3;
            tris[k + 5] = a + 2;
        }
    }
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
}

void LineRenderer::PrepareForDraw(const Camera& camera) {
    const Transform* t = camera.transform();
    BuildMesh(t->position(), t->forward(), camera.orthographic);
}

const Mesh* LineRenderer::drawMesh() const { return m_mesh->vertexCount() > 0 ? m_mesh.get() : nullptr; }

Matrix4x4 LineRenderer::drawMatrix() const { return Matrix4x4::Identity(); }

Bounds LineRenderer::localBounds() const {
    if (positions.empty()) return Bounds(transform() ? transform()->position() : Vector3::Zero(), Vector3::Zero());
    Vector3 lo = WorldPoint(0), hi = lo;
    for (size_t i = 1; i < positions.size(); ++i) {
        lo = Vector3::Min(lo, WorldPoint(i));
        hi = Vector3::Max(hi, WorldPoint(i));
    }
    const float half = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
    Bounds b;
    b.SetMinMax(lo - Vector3(half, half, half), hi + Vector3(half, half, half));
    return b;
}

} // namespace engine

/*
 * Builds a ribbon mesh from a list of points, anew for each camera. PrepareForDraw passes the
 * camera's position and forward direction to BuildMesh, which measures the line and then lays its
 * points out in world space; drawMesh hands out that result, so the build has to come first. The
 * bounds come straight from the points and need no build.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

namespace {
constexpr float kTinyLength = 1e-6f;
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

// Two passes: the full length must be known before a point's share of it can be. Points at x = 0,
// 1 and 4 give t = 0, 0.25 and 1, so widths 1 to 3 make the middle 1.5 wide.
void LineRenderer::BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic) {
    size_t n = positions.size() >= 2 ? positions.size() : 0;
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(WorldPoint(i - 1), WorldPoint(i));
    // Written as a negated test so that a NaN length also ends up drawing nothing.
    if (!(total > kTinyLength)) n = 0;
    RibbonBuilder ribbon(*m_mesh, n);
    float travelled = 0.0f;
    // Inner points take the chord between their neighbours: for (0,0), (1,0), (1,1) the middle one
    // heads along (1,1), splitting the corner evenly.
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = WorldPoint(i);
        if (i > 0) travelled += Vector3::Distance(WorldPoint(i - 1), p);
        // Direction of the line here, from the first point towards the last.
        const Vector3 along =
            i == 0 ? WorldPoint(1) - p : (i + 1 < n ? WorldPoint(i + 1) - WorldPoint(i - 1) : p - WorldPoint(i - 1));
        // Perspective needs a direction per point; orthographic view rays are parallel, so one
        // serves the whole line.
        const Vector3 normal =
            alignment == LineAlignment::Up ? Vector3::Up() : (orthographic ? -viewForward : viewPosition - p);
        const float t = Mathf::Clamp01(travelled / total);
        ribbon.Point(i, p, along, normal, t, Mathf::Lerp(startWidth, endWidth, t) * 0.5f,
                     Color::Lerp(startColor, endColor, t));
    }
    ribbon.Finish();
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
    // Half the larger width pads each axis; the absolute value lets widths 1 and -3 give 1.5.
    const float half = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
    Bounds b;
    b.SetMinMax(lo - Vector3(half, half, half), hi + Vector3(half, half, half));
    return b;
}

} // namespace engine

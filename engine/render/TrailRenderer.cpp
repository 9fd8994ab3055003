#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

namespace {
constexpr float kTinyLength = 1e-6f;
} // namespace

void TrailRenderer::Describe(TypeBuilder& b) {
    Renderer::Describe(b);
    b.Field("time", &TrailRenderer::time);
    b.Field("startWidth", &TrailRenderer::startWidth);
    b.Field("endWidth", &TrailRenderer::endWidth);
    b.Field("startColor", &TrailRenderer::startColor);
    b.Field("endColor", &TrailRenderer::endColor);
    b.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    b.Field("emitting", &TrailRenderer::emitting);
    b.Field("alignment", &TrailRenderer::alignment);
}

TrailRenderer::TrailRenderer() : m_mesh(std::make_shared<Mesh>("Trail")) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::LateUpdate() { Simulate(Time::deltaTime()); }

void TrailRenderer::Clear() {
    m_points.clear();
    m_hasRecorded = false;
    UpdateBounds();
}

void TrailRenderer::Simulate(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;
    size_t kept = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        Point& p = m_points[i];
        p.age += dt;
        if (p.age >= time) continue;
        if (kept != i) m_points[kept] = p;
        ++kept;
    }
    m_points.resize(kept);
    if (emitting) {
        const Vector3 pos = transform()->position();
        if (!m_hasRecorded || Vector3::Distance(m_lastRecorded, pos) >= minVertexDistance) {
            m_points.push_back(Point{pos, 0.0f});
            m_lastRecorded = pos;
            m_hasRecorded = true;
        }
    }
    UpdateBounds();
}

void TrailRenderer::CollectLine() {
    m_line.clear();
    if (emitting && !m_points.empty()) {
        const Vector3 pos = transform()->position();
        if (Vector3::Distance(m_points.back().position, pos) > kTinyLength) m_line.push_back(Point{pos, 0.0f});
    }
    for (size_t i = m_points.size(); i-- > 0;) m_line.push_back(m_points[i]);
}

void TrailRenderer::UpdateBounds() {
    CollectLine();
    if (m_line.empty()) {
        m_bounds = Bounds(transform() ? transform()->position() : Vector3::Zero(), Vector3::Zero());
        return;
    }
    Vector3 lo = m_line[0].position, hi = lo;
    for (const Point& p : m_line) {
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
    }
    const float half = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
    m_bounds.SetMinMax(lo - Vector3(half, half, half), hi + Vector3(half, half, half));
}

void TrailRenderer::BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic) {
    CollectLine();
    const size_t n = m_line.size() >= 2 ? m_line.size() : 0;
    RibbonBuilder ribbon(*m_mesh, n);
    const float life = Mathf::Max(time, kTinyLength);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = m_line[i].position;
        // Direction of the line here, from tail towards head.
        const Vector3 along = i == 0 ? m_line[0].position - m_line[1].position
                                     : (i + 1 < n ? m_line[i - 1].position - m_line[i + 1].position
                                                  : m_line[i - 1].position - m_line[i].position);
        const Vector3 normal =
            alignment == TrailAlignment::Up ? Vector3::Up() : (orthographic ? -viewForward : viewPosition - p);
        const float t = Mathf::Clamp01(m_line[i].age / life);
        ribbon.Point(i, p, along, normal, t, Mathf::Lerp(startWidth, endWidth, t) * 0.5f,
                     Color::Lerp(startColor, endColor, t));
    }
    ribbon.Finish();
}

void TrailRenderer::PrepareForDraw(const Camera& camera) {
    const Transform* t = camera.transform();
    BuildMesh(t->position(), t->forward(), camera.orthographic);
}

const Mesh* TrailRenderer::drawMesh() const { return m_mesh->vertexCount() > 0 ? m_mesh.get() : nullptr; }

Matrix4x4 TrailRenderer::drawMatrix() const { return Matrix4x4::Identity(); }

} // namespace engine

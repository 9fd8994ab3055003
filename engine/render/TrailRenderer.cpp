#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

namespace {
constexpr float kTinyLength = 1e-6f;
// A trail never keeps room for more points than this ahead of need.
constexpr int kMostRoom = 4096;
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

void TrailRenderer::Awake() { KeepRoom(Time::deltaTime()); }

void TrailRenderer::LateUpdate() { Simulate(Time::deltaTime()); }

void TrailRenderer::KeepRoom(float dt) {
    if (!(dt > 0.0f) || (dt == m_roomStep && time == m_roomTime)) return;
    m_roomStep = dt;
    m_roomTime = time;
    const float most = Mathf::Min(time / dt, static_cast<float>(kMostRoom));
    const size_t room = (most > 0.0f ? static_cast<size_t>(most) : 0) + 2;
    if (m_points.capacity() < room) m_points.reserve(room);
    if (m_line.capacity() < room + 1) m_line.reserve(room + 1);
}

void TrailRenderer::Clear() {
    m_points.clear();
    m_hasRecorded = false;
    const Vector3 pos = transform() ? transform()->position() : Vector3::Zero();
    NoteBounds(pos);
}

void TrailRenderer::Simulate(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;
    if (dt != m_roomStep || time != m_roomTime) KeepRoom(dt);
    // Every point ages by the same step and the oldest come first, so the points that have
    // outlived the trail's time are a run at the front.
    size_t expired = 0;
    for (Point& p : m_points) {
        p.age += dt;
        if (p.age >= time) ++expired;
    }
    if (expired > 0) m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(expired));
    if (emitting) {
        const Vector3 pos = transform()->position();
        if (!m_hasRecorded || Vector3::Distance(m_lastRecorded, pos) >= minVertexDistance) {
            m_points.push_back(Point{pos, 0.0f});
            m_lastRecorded = pos;
            m_hasRecorded = true;
            NoteBounds(pos, true);
        } else {
            NoteBounds(pos);
        }
    } else {
        // The position is needed only when there is no line.
        NoteBounds(m_points.empty() ? transform()->position() : Vector3::Zero());
    }
}

void TrailRenderer::CollectLine() {
    m_line.clear();
    if (emitting && !m_points.empty()) {
        const Vector3 pos = transform()->position();
        if (Vector3::Distance(m_points.back().position, pos) > kTinyLength) m_line.push_back(Point{pos, 0.0f});
    }
    for (size_t i = m_points.size(); i-- > 0;) m_line.push_back(m_points[i]);
}

void TrailRenderer::NoteBounds(const Vector3& pos, bool justRecorded) {
    m_boundsDirty = true;
    m_head = pos;
    // A point just recorded at `pos` is no distance from it.
    m_hasHead = !justRecorded && emitting && !m_points.empty() &&
                Vector3::Distance(m_points.back().position, pos) > kTinyLength;
    m_boundsHalfWidth = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
}

const Bounds& TrailRenderer::CurrentBounds() const {
    if (!m_boundsDirty) return m_bounds;
    m_boundsDirty = false;
    // The line as CollectLine gives it: the head first (when it is apart from the newest point),
    // then the points newest first.
    if (!m_hasHead && m_points.empty()) {
        m_bounds = Bounds(m_head, Vector3::Zero());
        return m_bounds;
    }
    Vector3 lo = m_hasHead ? m_head : m_points.back().position, hi = lo;
    for (size_t i = m_points.size(); i-- > 0;) {
        lo = Vector3::Min(lo, m_points[i].position);
        hi = Vector3::Max(hi, m_points[i].position);
    }
    const float half = m_boundsHalfWidth;
    m_bounds.SetMinMax(lo - Vector3(half, half, half), hi + Vector3(half, half, half));
    return m_bounds;
}

void TrailRenderer::BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic) {
    CollectLine();
    const size_t n = m_line.size() >= 2 ? m_line.size() : 0;
    RibbonBuilder ribbon(*m_mesh, n, m_line.capacity()); // room for the most points a step keeps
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

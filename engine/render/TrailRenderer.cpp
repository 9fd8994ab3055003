#include "engine/render/TrailRenderer.h"

#include <algorithm>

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
// The most entries a trail keeps past its room.
constexpr size_t kMostSlack = 64;
// The least a trail grows its arrays to when they fill before any room was taken.
constexpr uint32_t kLeastRoom = 8;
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

void TrailRenderer::Awake() {
    m_head = transform();
    KeepRoom(Time::deltaTime());
}

void TrailRenderer::LateUpdate() { Simulate(Time::deltaTime()); }

void TrailRenderer::KeepRoom(float dt) {
    if (!(dt > 0.0f) || (dt == m_roomStep && time == m_roomTime)) return;
    m_roomStep = dt;
    m_roomTime = time;
    const float most = Mathf::Min(time / dt, static_cast<float>(kMostRoom));
    const size_t room = (most > 0.0f ? static_cast<size_t>(most) : 0) + 2;
    // Some slack past the room, so that the window of points moves back to the front only once in
    // a while.
    const size_t entries = room + std::min(room, kMostSlack);
    if (m_room < entries) Resize(static_cast<uint32_t>(entries));
    if (m_line.capacity() < room + 1) m_line.reserve(room + 1);
}

void TrailRenderer::Resize(uint32_t room) {
    auto ages = std::make_unique<float[]>(room);
    auto positions = std::make_unique<Vector3[]>(room);
    std::copy_n(m_ages.get() + m_first, m_count, ages.get());
    std::copy_n(m_positions.get() + m_first, m_count, positions.get());
    m_ages = std::move(ages);
    m_positions = std::move(positions);
    m_room = room;
    m_first = 0;
}

void TrailRenderer::SeeHead() {
    // The version changes whenever the transform or an ancestor moves, so while it stands the
    // position is the one read last time.
    if (!m_head) m_head = transform();
    const Transform* t = m_head;
    if (t->version() == m_seenVersion) return;
    m_seenPos = t->position();
    m_seenVersion = t->version();
    if (m_hasRecorded) m_fromLast = Vector3::Distance(m_lastRecorded, m_seenPos);
}

void TrailRenderer::Clear() {
    m_first = 0;
    m_count = 0;
    m_hasRecorded = false;
    if (transform()) {
        SeeHead();
    } else {
        m_seenPos = Vector3::Zero();
        m_seenVersion = 0;
    }
    NoteBounds(false);
}

void TrailRenderer::Simulate(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;
    float* ages = m_ages.get() + m_first;
    for (uint32_t i = 0; i < m_count; ++i) ages[i] += dt;
    // Every point ages by the same step and the oldest come first, so the points that have
    // outlived the trail's time are a run at the front.
    uint32_t expired = 0;
    while (expired < m_count && ages[expired] >= time) ++expired;
    m_count -= expired;
    m_first = m_count > 0 ? m_first + expired : 0;
    if (!emitting) {
        // The position is needed only when there is no line.
        if (m_count == 0) SeeHead();
        NoteBounds(false);
        return;
    }
    SeeHead();
    // The newest point, while there is one, stands at the last position recorded.
    if (m_hasRecorded && !(m_fromLast >= minVertexDistance)) {
        NoteBounds(m_count > 0 && m_fromLast > kTinyLength);
        return;
    }
    // Room is needed only by a step that records a point, and its fields share the line the
    // point's position is written to.
    if (dt != m_roomStep || time != m_roomTime) KeepRoom(dt);
    if (m_first + m_count == m_room) {
        if (m_first > 0) {
            std::copy_n(m_ages.get() + m_first, m_count, m_ages.get());
            std::copy_n(m_positions.get() + m_first, m_count, m_positions.get());
            m_first = 0;
        } else {
            Resize(std::max(2 * m_room, kLeastRoom));
        }
    }
    const Vector3& pos = m_seenPos;
    const uint32_t at = m_first + m_count++;
    m_ages[at] = 0.0f;
    m_positions[at] = pos;
    m_lastRecorded = pos;
    m_fromLast = Vector3::Distance(m_lastRecorded, pos);
    m_hasRecorded = true;
    NoteBounds(false); // a point just recorded at the head is no distance from it
}

void TrailRenderer::CollectLine() {
    m_line.clear();
    if (emitting && m_count > 0) {
        const Vector3 pos = transform()->position();
        if (Vector3::Distance(m_lastRecorded, pos) > kTinyLength) m_line.push_back(Point{pos, 0.0f});
    }
    for (uint32_t i = m_first + m_count; i-- > m_first;) m_line.push_back(Point{m_positions[i], m_ages[i]});
}

void TrailRenderer::NoteBounds(bool hasHead) {
    m_boundsDirty = true;
    m_hasHead = hasHead;
    m_boundsHalfWidth = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
}

const Bounds& TrailRenderer::CurrentBounds() const {
    if (!m_boundsDirty) return m_bounds;
    m_boundsDirty = false;
    // The line as CollectLine gives it: the head first (when it is apart from the newest point),
    // then the points newest first.
    if (!m_hasHead && m_count == 0) {
        m_bounds = Bounds(m_seenPos, Vector3::Zero());
        return m_bounds;
    }
    Vector3 lo = m_hasHead ? m_seenPos : m_positions[m_first + m_count - 1], hi = lo;
    for (uint32_t i = m_first + m_count; i-- > m_first;) {
        lo = Vector3::Min(lo, m_positions[i]);
        hi = Vector3::Max(hi, m_positions[i]);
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

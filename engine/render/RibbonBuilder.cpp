/*
 * Fills a mesh's arrays in place as a strip of quads along a line. The constructor fixes the array
 * sizes, Point then writes the slots that belong to its index, and Finish comes last. Points
 * should be written in ascending order, because each one leaves its side vector for the next to
 * fall back on.
 */
#include "engine/render/RibbonBuilder.h"

#include <cstdint>

namespace engine {

namespace {
constexpr float kTinyLength = 1e-6f;
constexpr size_t kVerticesPerPoint = 2;
constexpr size_t kIndicesPerSegment = 6;
} // namespace

RibbonBuilder::RibbonBuilder(Mesh& mesh, size_t points, size_t roomPoints)
    : m_mesh(mesh), m_points(points >= 2 ? points : 0) {
    // The vertex capacity stands for all four arrays, which are reserved together. Ten points need
    // 20 vertices and, with nine segments, 54 indices.
    if (roomPoints >= 2 && m_mesh.MutableVertices().capacity() < roomPoints * kVerticesPerPoint) {
        m_mesh.MutableVertices().reserve(roomPoints * kVerticesPerPoint);
        m_mesh.MutableUV().reserve(roomPoints * kVerticesPerPoint);
        m_mesh.MutableColors().reserve(roomPoints * kVerticesPerPoint);
        m_mesh.MutableTriangles().reserve((roomPoints - 1) * kIndicesPerSegment);
    }
    // Fewer than two points empties the arrays, so Point must not be called then; otherwise i must
    // stay below the point count.
    m_mesh.MutableVertices().resize(m_points * kVerticesPerPoint);
    m_mesh.MutableUV().resize(m_points * kVerticesPerPoint);
    m_mesh.MutableColors().resize(m_points * kVerticesPerPoint);
    m_mesh.MutableTriangles().resize(m_points > 0 ? (m_points - 1) * kIndicesPerSegment : 0);
}

void RibbonBuilder::Point(size_t i, const Vector3& p, const Vector3& along, const Vector3& normal, float t,
                          float halfWidth, const Color& color) {
    Vector3 side = Vector3::Cross(along, normal);
    const float len = side.magnitude();
    // A cross product this short has no reliable direction and dividing by it could give
    // infinities. The first point falls back on Vector3::Right().
    side = len > kTinyLength ? side / len : m_lastSide;
    m_lastSide = side;
    const size_t v = i * kVerticesPerPoint;
    auto& verts = m_mesh.MutableVertices();
    auto& uvs = m_mesh.MutableUV();
    auto& colors = m_mesh.MutableColors();
    verts[v] = p + side * halfWidth;
    verts[v + 1] = p - side * halfWidth;
    uvs[v] = Vector2(t, 1.0f);
    uvs[v + 1] = Vector2(t, 0.0f);
    colors[v] = color;
    colors[v + 1] = color;
    // The last point starts no segment. Point 1 has v = 2 and writes indices 2, 3, 4, 3, 5, 4 at
    // positions 6 to 11.
    if (i + 1 < m_points) {
        const auto a = static_cast<uint32_t>(v);
        const size_t k = i * kIndicesPerSegment;
        auto& tris = m_mesh.MutableTriangles();
        // Wound like Mesh::Quad: clockwise as seen from the side the ribbon faces.
        tris[k + 0] = a;
        tris[k + 1] = a + 1;
        tris[k + 2] = a + 2;
        tris[k + 3] = a + 1;
        tris[k + 4] = a + 3;
        tris[k + 5] = a + 2;
    }
}

void RibbonBuilder::Finish() {
    m_mesh.RecalculateBounds();
    m_mesh.MarkChanged();
}

} // namespace engine

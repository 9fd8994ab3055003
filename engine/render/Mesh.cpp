#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    m_vertices = std::move(v);
    RecalculateBounds();
    ++m_version;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    ++m_version;
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
    m_uv2 = std::move(uv);
    ++m_version;
}

void Mesh::SetColors(std::vector<Color> c) {
    m_colors = std::move(c);
    ++m_version;
}

bool Mesh::SetTriangles(std::vector<uint32_t> t) {
    if (t.size() % 3 != 0) {
        Log::Error("mesh '" + m_name + "': triangle list is not a multiple of 3");
        return false;
    }
    for (uint32_t i : t)
        if (i >= m_vertices.size()) {
            Log::Error("mesh '" + m_name + "': triangle index " + std::to_string(i) + " past " +
                       std::to_string(m_vertices.size()) + " vertices");
            return false;
        }
    m_triangles = std::move(t);
    ++m_version;
    return true;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_uv.clear();
    m_uv2.clear();
    m_colors.clear();
    m_triangles.clear();
    m_bounds = Bounds();
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    Vector3 lo = m_vertices[0], hi = m_vertices[0];
    for (const Vector3& v : m_vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds.SetMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    const float hx = width * 0.5f, hy = height * 0.5f;
    m->SetVertices({{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}});
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
}

} // namespace engine

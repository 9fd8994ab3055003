#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {

constexpr int kTriangleCorners = 3;
// Below this the ray runs along the triangle's plane (or the triangle has no area).
constexpr float kParallelEpsilon = 1e-12f;
// Margin on the bounds check before the triangles, so rounding never rejects a flat mesh.
constexpr float kBoundsSlack = 1e-3f;

} // namespace

void MeshCollider::Describe(TypeBuilder& b) {
    Collider::Describe(b);
    b.Field("mesh", &MeshCollider::m_mesh);
}

std::shared_ptr<Mesh> MeshCollider::sharedMesh() const { return MeshInUse(); }

const std::shared_ptr<Mesh>& MeshCollider::MeshInUse() const {
    static const std::shared_ptr<Mesh> kNone;
    if (m_mesh) return m_mesh;
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : kNone;
}

const std::vector<Vector3>& MeshCollider::WorldVertices(const std::shared_ptr<Mesh>& mesh) const {
    const Transform* t = transform();
    if (m_cachedMesh != mesh || !mesh || m_cachedMeshVersion != mesh->version() ||
        m_cachedTransformVersion != t->version()) {
        m_cachedMesh = mesh;
        m_worldVertices.clear();
        m_worldBounds = Bounds(t->position(), Vector3::Zero());
        if (mesh) {
            m_cachedMeshVersion = mesh->version();
            const Matrix4x4 m = t->localToWorldMatrix();
            const auto& local = mesh->vertices();
            m_worldVertices.reserve(local.size());
            for (const Vector3& v : local) m_worldVertices.push_back(m.MultiplyPoint3x4(v));
            if (!m_worldVertices.empty()) {
                m_worldBounds = Bounds(m_worldVertices.front(), Vector3::Zero());
                for (const Vector3& v : m_worldVertices) m_worldBounds.Encapsulate(v);
            }
        }
        m_cachedTransformVersion = t->version();
    }
    return m_worldVertices;
}

Bounds MeshCollider::bounds() const {
    WorldVertices(MeshInUse());
    return m_worldBounds;
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const std::shared_ptr<Mesh>& mesh = MeshInUse();
    const std::vector<Vector3>& verts = WorldVertices(mesh);
    if (!mesh || verts.empty()) return false;
    Bounds reach = m_worldBounds;
    reach.Expand(kBoundsSlack);
    float entry = 0.0f;
    if (!reach.IntersectRay(ray.origin, ray.direction, entry) || entry > maxDistance) return false;

    const std::vector<uint32_t>& tris = mesh->triangles();
    const std::vector<Vector2>& uv = mesh->uv();
    const bool hasUV = uv.size() == verts.size();
    const size_t count = verts.size();
    bool found = false;
    float best = maxDistance;
    for (size_t i = 0; i + kTriangleCorners <= tris.size(); i += kTriangleCorners) {
        const uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
        if (i0 >= count || i1 >= count || i2 >= count) continue; // rewritten in place out of range
        // Moller-Trumbore, both faces.
        const Vector3 e1 = verts[i1] - verts[i0];
        const Vector3 e2 = verts[i2] - verts[i0];
        const Vector3 p = Vector3::Cross(ray.direction, e2);
        const float det = Vector3::Dot(e1, p);
        if (std::fabs(det) < kParallelEpsilon) continue;
        const float inv = 1.0f / det;
        const Vector3 s = ray.origin - verts[i0];
        const float u = Vector3::Dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(ray.direction, q) * inv;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = Vector3::Dot(e2, q) * inv;
        if (t < 0.0f || t > best) continue;
        best = t;
        found = true;
        hit.distance = t;
        hit.point = ray.GetPoint(t);
        Vector3 n = Vector3::Cross(e1, e2).normalized();
        if (Vector3::Dot(n, ray.direction) > 0.0f) n = -n;
        hit.normal = n;
        hit.textureCoord = hasUV ? uv[i0] * (1.0f - u - v) + uv[i1] * u + uv[i2] * v : Vector2::Zero();
    }
    return found;
}

} // namespace engine

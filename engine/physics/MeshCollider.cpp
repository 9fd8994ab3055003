/*
 * Tests rays against a triangle mesh in world space. MeshInUse picks the assigned mesh or the one
 * from the object's MeshFilter, and Refresh turns it into cached world-space triangles and bounds.
 * Both bounds() and RaycastShape call Refresh first, so the cached data is rebuilt on demand after
 * the mesh, its version or the transform's version changes. The ray test checks the bounds before
 * walking the triangles.
 */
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
    // A static empty pointer gives the function something lasting to return a reference to when
    // there is no mesh.
    static const std::shared_ptr<Mesh> kNone;
    if (m_mesh) return m_mesh;
    // Components leave the object's list only with a new list version, so the filter found holds.
    const uint64_t components = gameObject()->componentsVersion();
    // The separate flag forces the first lookup whatever the version is, and a lookup that finds
    // no filter is remembered too.
    if (!m_filterLooked || m_filterFoundAt != components) {
        m_filter = GetComponent<MeshFilter>();
        m_filterFoundAt = components;
        m_filterLooked = true;
    }
    // The mesh is read from the filter on each call, so a mesh swapped there is seen without a new
    // lookup.
    return m_filter ? m_filter->sharedMesh() : kNone;
}

// Returns false only when there is no mesh. A mesh without vertices returns true but leaves
// m_hasVertices false, so callers that need geometry check both.
bool MeshCollider::Refresh(const std::shared_ptr<Mesh>& mesh) const {
    const Transform* t = transform();
    // A null mesh never counts as cached, so that case runs through the reset below each time.
    if (m_cachedMesh == mesh && mesh && m_cachedMeshVersion == mesh->version() &&
        m_cachedTransformVersion == t->version())
        return true;
    m_cachedMesh = mesh;
    m_worldTriangles.clear();
    m_hasVertices = false;
    m_hasUV = false;
    // With no mesh or no vertices, the bounds stay a zero-size box at the object's position.
    m_worldBounds = Bounds(t->position(), Vector3::Zero());
    m_cachedTransformVersion = t->version();
    if (!mesh) return false;
    m_cachedMeshVersion = mesh->version();
    const Matrix4x4 m = t->localToWorldMatrix();
    const auto& local = mesh->vertices();
    // Clearing keeps the vector's capacity, so a moved mesh with no more vertices than before
    // needs no new allocation here.
    m_worldVertices.clear();
    m_worldVertices.reserve(local.size());
    for (const Vector3& v : local) m_worldVertices.push_back(m.MultiplyPoint3x4(v));
    const std::vector<Vector3>& verts = m_worldVertices;
    if (verts.empty()) return true;
    m_hasVertices = true;
    // Starts from a real vertex; starting from the object's position would stretch the box to
    // include it.
    m_worldBounds = Bounds(verts.front(), Vector3::Zero());
    for (const Vector3& v : verts) m_worldBounds.Encapsulate(v);

    const std::vector<uint32_t>& tris = mesh->triangles();
    const std::vector<Vector2>& uv = mesh->uv();
    // UVs are used only when there is one per vertex, which lets the vertex index checks below
    // cover them as well.
    const bool hasUV = uv.size() == verts.size();
    m_hasUV = hasUV;
    const size_t count = verts.size();
    m_worldTriangles.reserve(tris.size() / kTriangleCorners);
    // One or two leftover indices are ignored: 8 indices make two triangles.
    for (size_t i = 0; i + kTriangleCorners <= tris.size(); i += kTriangleCorners) {
        const uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
        if (i0 >= count || i1 >= count || i2 >= count) continue; // rewritten in place out of range
        Triangle& tri = m_worldTriangles.emplace_back();
        tri.v0 = verts[i0];
        tri.e1 = verts[i1] - verts[i0];
        tri.e2 = verts[i2] - verts[i0];
        tri.normal = Vector3::Cross(tri.e1, tri.e2).normalized();
        tri.uv0 = hasUV ? uv[i0] : Vector2::Zero();
        tri.uv1 = hasUV ? uv[i1] : Vector2::Zero();
        tri.uv2 = hasUV ? uv[i2] : Vector2::Zero();
    }
    return true;
}

Bounds MeshCollider::bounds() const {
    Refresh(MeshInUse());
    return m_worldBounds;
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!Refresh(MeshInUse()) || !m_hasVertices) return false;
    // Expands a copy, so the slack does not show up in bounds().
    Bounds reach = m_worldBounds;
    reach.Expand(kBoundsSlack);
    float entry = 0.0f;
    if (!reach.IntersectRay(ray.origin, ray.direction, entry) || entry > maxDistance) return false;

    // The nearest hit; a later triangle at the same distance takes it (as the walk always did).
    const Triangle* nearest = nullptr;
    // Starting at maxDistance lets one comparison enforce both the reach and the nearest hit: with
    // a reach of 10, hits at 7, 4 and 8 leave 4.
    float best = maxDistance, bestU = 0.0f, bestV = 0.0f;
    for (const Triangle& tri : m_worldTriangles) {
        // Moller-Trumbore, both faces.
        const Vector3 p = Vector3::Cross(ray.direction, tri.e2);
        const float det = Vector3::Dot(tri.e1, p);
        // Skipped before the division, as det would be zero or nearly so.
        if (std::fabs(det) < kParallelEpsilon) continue;
        const float inv = 1.0f / det;
        const Vector3 s = ray.origin - tri.v0;
        const float u = Vector3::Dot(s, p) * inv;
        // u and v are the weights of the second and third corners; a negative weight or a sum
        // above 1 lies outside the triangle.
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, tri.e1);
        const float v = Vector3::Dot(ray.direction, q) * inv;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = Vector3::Dot(tri.e2, q) * inv;
        if (t < 0.0f || t > best) continue;
        best = t;
        bestU = u;
        bestV = v;
        nearest = &tri;
    }
    if (!nearest) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    // Flips the normal when it points along the ray, so a hit on either face reports one turned
    // against the ray.
    hit.normal = Vector3::Dot(nearest->normal, ray.direction) > 0.0f ? -nearest->normal : nearest->normal;
    // The first corner gets the remaining weight: u 0.25 and v 0.25 blend the three UVs as 0.5,
    // 0.25 and 0.25.
    hit.textureCoord = !m_hasUV ? Vector2::Zero()
                                : nearest->uv0 * (1.0f - bestU - bestV) + nearest->uv1 * bestU + nearest->uv2 * bestV;
    return true;
}

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter;

// The triangles of a mesh, carried by the object's whole transform. The mesh is the collider's own
// when set, else the shared mesh of a MeshFilter on the same object. Ray casts hit either side of
// a triangle (the normal faces the ray) and report the texture coordinate interpolated from the
// mesh's first UV set. Overlap tests use the world bounds of the mesh. Data fields "mesh" (a mesh
// asset name, as MeshFilter takes it) and "isTrigger".
class MeshCollider : public Collider {
public:
    static void Describe(TypeBuilder& b);

    // The mesh hit (the collider's own, else the MeshFilter's); null means nothing is hit.
    std::shared_ptr<Mesh> sharedMesh() const;
    // Sets the collider's own mesh; null falls back to the MeshFilter's.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    Bounds bounds() const override;

protected:
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    // A triangle in world space as the ray test reads it: its first corner, the two edges from
    // it, its unit normal and its corners' texture coordinates (when the mesh has a full UV set).
    struct Triangle {
        Vector3 v0;
        Vector3 e1;
        Vector3 e2;
        Vector3 normal;
        Vector2 uv0;
        Vector2 uv1;
        Vector2 uv2;
    };
    // Brings the world triangles and bounds in line with the mesh in use (the same mesh at the
    // same version) and the transform's version; false when there is no mesh.
    bool Refresh(const std::shared_ptr<Mesh>& mesh) const;
    // sharedMesh() without a copy: valid until the mesh or the MeshFilter changes.
    const std::shared_ptr<Mesh>& MeshInUse() const;

    std::shared_ptr<Mesh> m_mesh;
    // The MeshFilter found on the object, as of the object's component list version.
    mutable const MeshFilter* m_filter = nullptr;
    mutable uint64_t m_filterFoundAt = 0;
    mutable bool m_filterLooked = false;
    mutable std::shared_ptr<const Mesh> m_cachedMesh;
    mutable uint64_t m_cachedMeshVersion = 0;
    mutable uint64_t m_cachedTransformVersion = 0;
    // The mesh's triangles whose corners are all in range, in the mesh's order.
    mutable std::vector<Triangle> m_worldTriangles;
    mutable std::vector<Vector3> m_worldVertices; // scratch for the refresh
    mutable bool m_hasVertices = false;
    mutable bool m_hasUV = false;
    mutable Bounds m_worldBounds;
};

} // namespace engine

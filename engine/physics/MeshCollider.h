#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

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
    // The mesh's vertices in world space, recomputed when the mesh, its contents or the
    // transform changed.
    const std::vector<Vector3>& WorldVertices(const std::shared_ptr<Mesh>& mesh) const;
    // sharedMesh() without a copy: valid until the mesh or the MeshFilter changes.
    const std::shared_ptr<Mesh>& MeshInUse() const;

    std::shared_ptr<Mesh> m_mesh;
    mutable std::shared_ptr<const Mesh> m_cachedMesh;
    mutable uint64_t m_cachedMeshVersion = 0;
    mutable uint64_t m_cachedTransformVersion = 0;
    mutable std::vector<Vector3> m_worldVertices;
    mutable Bounds m_worldBounds;
};

} // namespace engine

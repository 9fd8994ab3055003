#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

// The triangles of a mesh, carried by the object's whole transform. Ray casts hit either side of
// a triangle (the normal faces the ray) and report the texture coordinate interpolated from the
// mesh's first UV set. Overlap tests use the world bounds of the mesh. Data field "isTrigger".
class MeshCollider : public Collider {
public:
    static void Describe(TypeBuilder& b);

    // The mesh hit; null means nothing is hit.
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    Bounds bounds() const override;

protected:
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    // The mesh's vertices in world space, recomputed when the mesh, its contents or the
    // transform changed.
    const std::vector<Vector3>& WorldVertices() const;

    std::shared_ptr<Mesh> m_mesh;
    mutable std::shared_ptr<const Mesh> m_cachedMesh;
    mutable uint64_t m_cachedMeshVersion = 0;
    mutable uint64_t m_cachedTransformVersion = 0;
    mutable std::vector<Vector3> m_worldVertices;
    mutable Bounds m_worldBounds;
};

} // namespace engine

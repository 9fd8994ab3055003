#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws (and a MeshCollider may use).
//
// `sharedMesh` may be shared with other filters; `mesh()` gives this filter's own mesh: on its first
// call it copies the shared one (or makes an empty mesh when there is none) and uses the copy from
// then on. SetMesh installs a mesh as this filter's own without copying.
//
// Data field "mesh": a built-in mesh ("Quad": 1 x 1 in the x-y plane) or a mesh file
// content/meshes/NAME.json (see Mesh::LoadAsset).
class MeshFilter : public Component {
public:
    static void Describe(TypeBuilder& b);

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) {
        m_mesh = std::move(m);
        m_own = false;
    }
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> m) {
        m_mesh = std::move(m);
        m_own = m_mesh != nullptr;
    }

private:
    std::shared_ptr<Mesh> m_mesh;
    bool m_own = false;
};

} // namespace engine

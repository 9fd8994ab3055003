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
// The renderer on the same object remembers which mesh it draws: the filter tells it when it
// wakes, when a setter or mesh() puts another mesh in place, and when it is destroyed. The data
// field is read before the filter wakes (as loading and copying do).
//
// Data field "mesh": a built-in mesh ("Quad": 1 x 1 in the x-y plane) or a mesh file
// content/meshes/NAME.json (see Mesh::LoadAsset).
class MeshFilter : public Component {
public:
    static void Describe(TypeBuilder& b);

    void Awake() override { TellRenderer(); }
    void OnDestroy() override { TellRenderer(); }

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> m);

private:
    // Makes the MeshRenderer on this object look its mesh up again.
    void TellRenderer() const;

    std::shared_ptr<Mesh> m_mesh;
    bool m_own = false;
};

} // namespace engine

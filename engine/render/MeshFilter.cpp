/*
 * Swaps the mesh a filter holds and tracks whether it is the filter's own; each swap makes the
 * renderer beside it drop its remembered raw pointer.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshFilter::Describe(TypeBuilder& b) { b.Field("mesh", &MeshFilter::m_mesh); }

void MeshFilter::TellRenderer() const {
    if (!gameObject()) return;
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->ForgetMesh();
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    m_mesh = std::move(m);
    m_own = false;
    TellRenderer();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    m_mesh = std::move(m);
    // Null is not owned, so a later mesh() makes an empty mesh instead of returning null.
    m_own = m_mesh != nullptr;
    TellRenderer();
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!m_own) {
        m_mesh = m_mesh ? std::make_shared<Mesh>(*m_mesh) : std::make_shared<Mesh>();
        m_own = true;
        TellRenderer();
    }
    return m_mesh;
}

} // namespace engine

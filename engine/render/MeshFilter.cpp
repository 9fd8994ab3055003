#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Describe(TypeBuilder& b) { b.Field("mesh", &MeshFilter::m_mesh); }

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!m_own) {
        m_mesh = m_mesh ? std::make_shared<Mesh>(*m_mesh) : std::make_shared<Mesh>();
        m_own = true;
    }
    return m_mesh;
}

} // namespace engine

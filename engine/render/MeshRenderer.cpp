#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder& b) { Renderer::Describe(b); }

const Mesh* MeshRenderer::drawMesh() const {
    const MeshFilter* f = m_filter.Get();
    if (!f || f->IsDestroying() || f->gameObject() != gameObject()) {
        f = GetComponent<MeshFilter>();
        m_filter = const_cast<MeshFilter*>(f);
    }
    return f ? f->sharedMesh().get() : nullptr;
}

} // namespace engine

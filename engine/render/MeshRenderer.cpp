#include "engine/render/MeshRenderer.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder& b) { Renderer::Describe(b); }

// A filter being destroyed gives nothing: it tells the renderer when it goes, and must not be
// remembered after.
const Mesh* MeshRenderer::LookUpMesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f && !f->IsDestroying() ? f->sharedMesh().get() : nullptr;
}

const Mesh* MeshRenderer::drawMesh() const {
    if (!m_meshKnown) {
        m_drawMesh = LookUpMesh();
        m_meshKnown = true;
    }
#ifndef NDEBUG
    // A filter that changed its mesh without telling (a field written after it woke) is a fault.
    const MeshFilter* f = GetComponent<MeshFilter>();
    assert(!f || f->IsDestroying() || m_drawMesh == f->sharedMesh().get());
#endif
    return m_drawMesh;
}

float MeshRenderer::halfWidth() const {
    const Bounds local = localBounds();
    // Nothing drawn: bounds() is a point.
    if (local.extents == Vector3::Zero() && !drawMesh()) return 0.0f;
    float centre = 0.0f, extent = 0.0f;
    TransformAxis(local, drawMatrix(), 0, centre, extent);
    return extent;
}

} // namespace engine

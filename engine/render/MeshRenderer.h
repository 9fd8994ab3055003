#pragma once
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with the object's local-to-world matrix.
// Without a MeshFilter (or with an empty one) it draws nothing. The filter found is remembered
// until it is gone, so a frame's draw does not search the object's components.
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder& b);

    const Mesh* drawMesh() const override;

private:
    mutable Handle<MeshFilter> m_filter;
};

} // namespace engine

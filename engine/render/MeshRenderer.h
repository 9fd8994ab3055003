#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object with the object's local-to-world matrix.
// Without a MeshFilter (or with an empty one) it draws nothing.
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder& b);

    std::shared_ptr<Mesh> drawMesh() const override;
};

} // namespace engine

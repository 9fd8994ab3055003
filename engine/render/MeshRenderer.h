#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with the object's local-to-world matrix.
// Without a MeshFilter (or with an empty one) it draws nothing. The mesh found is remembered until
// the filter says it changed (see MeshFilter), so a frame's draw reads neither the object's
// components nor the filter.
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder& b);

    const Mesh* drawMesh() const override;
    // Called by the filter: the next draw looks the mesh up again.
    void ForgetMesh() { m_meshKnown = false; }
    // bounds().extents.x, to the last bit, with the x axis worked out alone.
    float halfWidth() const;

private:
    const Mesh* LookUpMesh() const;

    mutable const Mesh* m_drawMesh = nullptr;
    mutable bool m_meshKnown = false;
};

} // namespace engine

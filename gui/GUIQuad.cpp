/*
 * Fills a four-vertex mesh from the anchor, position, size and picture rectangle, and hands it to
 * the object's mesh filter. `Build` has to be called again after a field changes, since nothing
 * here watches the fields.
 */
#include "gui/GUIQuad.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/FastGUITextureC.h"
#include "gui/GuiQuadGeometry.h"

void GUIQuad::Describe(engine::TypeBuilder& b) {
    b.Field("UvStart", &GUIQuad::UvStart);
    b.Field("UvEnd", &GUIQuad::UvEnd);
    b.Field("Zaczepienie", &GUIQuad::Zaczepienie);
    b.Field("Pozycja", &GUIQuad::Pozycja);
    b.Field("Wymiary", &GUIQuad::Wymiary);
}

void GUIQuad::Build() {
    newVertices = GuiQuadGeometry::Corners(static_cast<int>(Zaczepienie), Pozycja, Wymiary);
    const auto uvs = GuiQuadGeometry::UVs(UvStart, UvEnd);
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    // The mesh is created and given to the filter once; later builds refill the same one, so a
    // pointer taken from `mesh` stays current.
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>("GUIQuad");
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    m_mesh->SetVertices({newVertices.begin(), newVertices.end()});
    m_mesh->SetUV({uvs.begin(), uvs.end()});
    m_mesh->SetTriangles({FastGUITextureC::kTriangles.begin(), FastGUITextureC::kTriangles.end()});
    m_mesh->RecalculateBounds();
}

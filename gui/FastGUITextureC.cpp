/*
 * Turns the anchor, position, size and UV fields into a four-vertex mesh and keeps it in step with
 * later changes. Awake resolves the atlas cell before it builds, because Build reads the UV and
 * size fields. Changing a field shows nothing until the matching Update method runs; those methods
 * refresh the cached arrays even when there is no mesh yet.
 */
#include "gui/FastGUITextureC.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/GuiAtlas.h"
#include "gui/GuiQuadGeometry.h"

void FastGUITextureC::Describe(engine::TypeBuilder& b) {
    b.Field("UvStart", &FastGUITextureC::UvStart);
    b.Field("UvEnd", &FastGUITextureC::UvEnd);
    b.Field("Zaczepienie", &FastGUITextureC::Zaczepienie);
    b.Field("Pozycja", &FastGUITextureC::Pozycja);
    b.Field("Wymiary", &FastGUITextureC::Wymiary);
    b.Field("_Atlas", &FastGUITextureC::_Atlas);
    b.Field("_Cell", &FastGUITextureC::_Cell);
}

void FastGUITextureC::Awake() {
    if (!_Cell.empty()) {
        if (const GuiAtlas::Cell* c = GuiAtlas::FindOrReport(_Atlas, _Cell, gameObject())) {
            UvStart = c->uvStart;
            UvEnd = c->uvEnd;
            // Only a size with both sides exactly zero is replaced; (0, 32) stays as the designer
            // set it.
            if (Wymiary.x == 0.0f && Wymiary.y == 0.0f) Wymiary = c->pixelSize;
        }
    }
    Build();
}

bool FastGUITextureC::SetCell(const std::string& cell) {
    const GuiAtlas::Cell* c = GuiAtlas::FindOrReport(_Atlas, cell, gameObject());
    // An unknown cell leaves _Cell, the UVs and the picture as they were.
    if (!c) return false;
    _Cell = cell;
    UvStart = c->uvStart;
    UvEnd = c->uvEnd;
    UpdateUVs();
    return true;
}

void FastGUITextureC::Build() {
    newColor.fill(engine::Color::White());
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    // A later Build reuses the same mesh object, so the filter and whoever holds mesh() still see
    // the current quad.
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>("FastGUITextureC");
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    // These zeroed entries only give the mesh its four vertices; UpdateSize and UpdateUVs below
    // write the real values.
    m_mesh->SetVertices(std::vector<engine::Vector3>(4));
    m_mesh->SetUV(std::vector<engine::Vector2>(4));
    m_mesh->SetColors(std::vector<engine::Color>(newColor.begin(), newColor.end()));
    m_mesh->SetTriangles({kTriangles.begin(), kTriangles.end()});
    UpdateSize();
    UpdateUVs();
    m_mesh->RecalculateBounds();
}

void FastGUITextureC::UpdateSize() {
    newVertices = GuiQuadGeometry::Corners(static_cast<int>(Zaczepienie), Pozycja, Wymiary);
    if (!m_mesh) return;
    m_mesh->MutableVertices().assign(newVertices.begin(), newVertices.end());
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
}

void FastGUITextureC::UpdateUVs() {
    newUVs = GuiQuadGeometry::UVs(UvStart, UvEnd);
    if (!m_mesh) return;
    m_mesh->MutableUV().assign(newUVs.begin(), newUVs.end());
    m_mesh->MarkChanged();
}

bool FastGUITextureC::UpdateColor(const engine::Color& coColor) {
    newColor.fill(coColor);
    if (!m_mesh) return false;
    m_mesh->MutableColors().assign(4, GuiQuadGeometry::Clamped(coColor));
    m_mesh->MarkChanged();
    return true;
}

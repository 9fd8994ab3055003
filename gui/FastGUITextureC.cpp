#include "gui/FastGUITextureC.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void FastGUITextureC::Describe(engine::TypeBuilder& b) {
    b.Field("UvStart", &FastGUITextureC::UvStart);
    b.Field("UvEnd", &FastGUITextureC::UvEnd);
    b.Field("Zaczepienie", &FastGUITextureC::Zaczepienie);
    b.Field("Pozycja", &FastGUITextureC::Pozycja);
    b.Field("Wymiary", &FastGUITextureC::Wymiary);
}

void FastGUITextureC::Awake() { Build(); }

void FastGUITextureC::Build() {
    newColor.fill(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>("FastGUITextureC");
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    m_mesh->SetVertices(std::vector<engine::Vector3>(4));
    m_mesh->SetUV(std::vector<engine::Vector2>(4));
    m_mesh->SetColors(std::vector<engine::Color>(newColor.begin(), newColor.end()));
    m_mesh->SetTriangles({0, 1, 3, 1, 2, 3});
    UpdateSize();
    UpdateUVs();
    m_mesh->RecalculateBounds();
}

void FastGUITextureC::UpdateSize() {
    const float w = Wymiary.x;
    const float h = Wymiary.y;
    float px = Pozycja.x;
    float py = Pozycja.y;
    switch (Zaczepienie) {
    case eZaczepienie::LewyGorny: break;
    case eZaczepienie::PrawyGorny: px -= w; break;
    case eZaczepienie::LewyDolny: py += h; break;
    case eZaczepienie::PrawyDolny:
        px -= w;
        py += h;
        break;
    case eZaczepienie::Center:
        px -= w / 2.0f;
        py += h / 2.0f;
        break;
    }
    newVertices = {engine::Vector3(px, py, 0.0f), engine::Vector3(px + w, py, 0.0f),
                   engine::Vector3(px + w, py - h, 0.0f), engine::Vector3(px, py - h, 0.0f)};
    if (!m_mesh) return;
    auto& v = m_mesh->MutableVertices();
    v.assign(newVertices.begin(), newVertices.end());
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
}

void FastGUITextureC::UpdateUVs() {
    newUVs = {engine::Vector2(UvStart.x, 1.0f - UvStart.y), engine::Vector2(UvEnd.x, 1.0f - UvStart.y),
              engine::Vector2(UvEnd.x, 1.0f - UvEnd.y), engine::Vector2(UvStart.x, 1.0f - UvEnd.y)};
    if (!m_mesh) return;
    m_mesh->MutableUV().assign(newUVs.begin(), newUVs.end());
    m_mesh->MarkChanged();
}

void FastGUITextureC::UpdateColor(const engine::Color& coColor) {
    newColor.fill(coColor);
    if (!m_mesh) return;
    m_mesh->MutableColors().assign(newColor.begin(), newColor.end());
    m_mesh->MarkChanged();
}

/*
 * Builds a unit quad whose second UV channel carries the value, and hands it to the object's mesh
 * filter. Awake makes the mesh object that CreateMesh refills, so CreateMesh needs Awake to have
 * run.
 */
#include "gui/ProgressBarScript.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void ProgressBarScript::Describe(engine::TypeBuilder& b) {
    b.Field("Value", &ProgressBarScript::Value);
    b.Field("ScaleUV", &ProgressBarScript::ScaleUV);
}

void ProgressBarScript::Awake() {
    m_Mesh = std::make_shared<engine::Mesh>("ProgressBarScript");
    CreateMesh();
}

void ProgressBarScript::Update() {
    // Clamped before the comparison, so going from 1 to 1.5 causes no rebuild.
    Value = engine::Mathf::Clamp01(Value);
    if (Value != m_fLastValue) CreateMesh();
}

void ProgressBarScript::CreateMesh() {
    using engine::Vector2;
    using engine::Vector3;
    Value = engine::Mathf::Clamp01(Value);
    m_fLastValue = Value;
    m_Mesh->Clear();
    m_Mesh->SetVertices({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)});
    m_Mesh->SetUV({Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    // With Value 0.25 the second u is 0.125 at the middle of the quad and 0.25 at its right edge.
    m_Mesh->SetUV2({Vector2(0, 0), Vector2(0, 1), Vector2(Value, 1), Vector2(Value, 0)});
    m_Mesh->SetTriangles({0, 1, 3, 3, 1, 2});
    m_Mesh->RecalculateBounds();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(m_Mesh);
}

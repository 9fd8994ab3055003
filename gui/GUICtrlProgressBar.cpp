/*
 * Draws a bar as one quad whose width follows Value. Awake creates a single mesh, and CreateMesh
 * refills that same mesh whenever Update sees a new clamped Value. The mesh filter is added if
 * missing, but a renderer is not.
 */
#include "gui/GUICtrlProgressBar.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void GUICtrlProgressBar::Describe(engine::TypeBuilder& b) {
    b.Field("Value", &GUICtrlProgressBar::Value);
    b.Field("ScaleUV", &GUICtrlProgressBar::ScaleUV);
}

void GUICtrlProgressBar::Awake() {
    m_Mesh = std::make_shared<engine::Mesh>("GUICtrlProgressBar");
    CreateMesh();
}

void GUICtrlProgressBar::Update() {
    Value = engine::Mathf::Clamp01(Value);
    // Compared after clamping, so a Value set to 1.5 each frame does not rebuild each time.
    // ScaleUV is not compared: call CreateMesh after changing it alone.
    if (Value != m_fLastValue) CreateMesh();
}

void GUICtrlProgressBar::CreateMesh() {
    using engine::Vector2;
    using engine::Vector3;
    Value = engine::Mathf::Clamp01(Value);
    m_fLastValue = Value;
    // At Value 0.25 the right edge takes u = 0.25 when cropping and u = 1 when squeezing.
    const float u = ScaleUV ? Value : 1.0f;
    m_Mesh->Clear();
    m_Mesh->SetVertices({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(Value, 1, 0), Vector3(Value, 0, 0)});
    m_Mesh->SetUV({Vector2(0, 0), Vector2(0, 1), Vector2(u, 1), Vector2(u, 0)});
    // The corner order 0 1 3 2 as two triangles.
    m_Mesh->SetTriangles({0, 1, 3, 3, 1, 2});
    m_Mesh->RecalculateBounds();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(m_Mesh);
    if (auto* r = GetComponent<engine::MeshRenderer>()) {
        r->SetEnabled(false);
        r->SetEnabled(true);
    }
}

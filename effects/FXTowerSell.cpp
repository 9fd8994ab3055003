/*
 * Plays a short grow-and-fade on a quad and then destroys its own object. Start derives the growth
 * rate, shifts the object and takes the mesh; Update then runs one countdown that drives both the
 * scale and, through SetBlend, the vertex alpha.
 */
#include "effects/FXTowerSell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/FastGUITextureC.h"

void FXTowerSell::Describe(engine::TypeBuilder& b) {
    b.Field("MaxScale", &FXTowerSell::MaxScale);
    b.Field("ActiveTime", &FXTowerSell::ActiveTime);
}

void FXTowerSell::Start() {
    // Growth per second: a MaxScale of 0.1 over 2 seconds gives 0.05. With an ActiveTime of 0 or
    // less nothing grows and the first Update destroys the object.
    m_fDeltaScale = ActiveTime > 0.0f ? MaxScale / ActiveTime : 0.0f;
    m_vBaseScale = transform()->localScale();
    FastGUITextureC* quad = GetComponentInChildren<FastGUITextureC>(true);
    engine::MeshFilter* filter = GetComponentInChildren<engine::MeshFilter>(true);
    if (quad) {
        m_COFastGUI = quad;
        engine::Vector3 p = transform()->position();
        // Half the quad's width to the left: a width of 64 moves the object by 32.
        p.x -= quad->Wymiary.x / 2.0f;
        transform()->SetPosition(p);
    }
    if (filter) m_COMesh = filter->sharedMesh();
    if (!quad || !m_COMesh)
        engine::Log::Error("FXTowerSell: " + gameObject()->Path() + " has no " +
                               (quad ? "mesh for its quad" : "FastGUITextureC among its children") +
                               "; the sold-tower effect only grows",
                           gameObject());
    m_fTimer = ActiveTime;
    if (m_COMesh) m_tColors.assign(static_cast<size_t>(m_COMesh->vertexCount()), engine::Color::White());
}

void FXTowerSell::Update() {
    const float dt = engine::Time::deltaTime();
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) {
        m_vBaseScale.y += m_fDeltaScale * dt;
        transform()->SetLocalScale(m_vBaseScale);
        // A timer still above 0 means that ActiveTime was positive, so the division holds; 0.5
        // seconds left of 2 gives alpha 0.25.
        SetBlend(m_fTimer / ActiveTime);
        return;
    }
    if (!gameObject()->IsDestroying()) engine::World::Current().Destroy(gameObject());
}

void FXTowerSell::SetBlend(float fBlend) {
    if (!m_COMesh) return;
    for (engine::Color& c : m_tColors) c = engine::Color(1.0f, 1.0f, 1.0f, fBlend);
    auto& colors = m_COMesh->MutableColors();
    // The copy below writes one colour per vertex, so the mesh's array must have that size first.
    if (colors.size() != m_tColors.size()) colors.resize(m_tColors.size());
    std::copy(m_tColors.begin(), m_tColors.end(), colors.begin());
    m_COMesh->MarkChanged();
}

/*
 * Steps a material's texture offset down a sheet of rows, with time measured in rows. Awake checks
 * the settings and works out row height and rate; until it sets m_bReady, Update does nothing.
 */
#include "effects/TowerRBTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void TowerRBTrail::Describe(engine::TypeBuilder& b) {
    b.Field("_AnimTotalTime", &TowerRBTrail::_AnimTotalTime);
    b.Field("_NumRows", &TowerRBTrail::_NumRows);
}

void TowerRBTrail::Awake() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (_NumRows <= 0 || !(_AnimTotalTime > 0.0f) || !r) {
        engine::Log::Error("TowerRBTrail: " + gameObject()->Path() +
                               (r ? " needs a row count and a total time above 0" : " has no renderer") +
                               "; it stays idle",
                           gameObject());
        return;
    }
    m_material = r->material();
    m_fRowH = 1.0f / static_cast<float>(_NumRows);
    m_fRate = static_cast<float>(_NumRows) / _AnimTotalTime;
    m_bReady = true;
}

void TowerRBTrail::Update() {
    if (!m_bReady) return;
    // The timer counts rows: 4 rows in 2 s give a rate of 2, so a 0.25 s frame adds 0.5. One frame
    // moves at most one row, and any excess stays for later frames.
    m_fTimer += engine::Time::deltaTime() * m_fRate;
    if (m_fTimer < 1.0f) return;
    m_fTimer -= 1.0f;
    if (m_nRow + 1 < _NumRows) ++m_nRow;
    m_material->SetMainTextureOffset(engine::Vector2(0.0f, -m_fRowH * static_cast<float>(m_nRow)));
}

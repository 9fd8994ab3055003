/*
 * Scrolls a material's texture in timed steps. Awake fetches the material, Start takes over its
 * present offset, and Update counts frame time until a call to UpdateOffset is due; that step can
 * also be sent as a message.
 */
#include "effects/MoveMaterialOffset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void MoveMaterialOffset::Describe(engine::TypeBuilder& b) {
    b.Field("_WaitTimeBeforeStart", &MoveMaterialOffset::_WaitTimeBeforeStart);
    b.Field("_ShiftTime", &MoveMaterialOffset::_ShiftTime);
    b.Field("_Offset", &MoveMaterialOffset::_Offset);
    b.Message("UpdateOffset", &MoveMaterialOffset::UpdateOffset);
}

void MoveMaterialOffset::Awake() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!r) {
        engine::Log::Error("MoveMaterialOffset: no renderer on " + gameObject()->Path(), gameObject());
        return;
    }
    m_material = r->material();
}

void MoveMaterialOffset::Start() {
    if (m_material) m_vOffset = m_material->mainTextureOffset();
}

void MoveMaterialOffset::Update() {
    m_fTimer += engine::Time::deltaTime();
    if (m_fTimer < _ShiftTime) return;
    // Time beyond the interval is dropped, so a frame makes one step at most, however long it was.
    m_fTimer = 0.0f;
    UpdateOffset();
}

void MoveMaterialOffset::UpdateOffset() {
    if (!m_material) return;
    m_vOffset += _Offset * engine::Time::timeScale();
    // Wrapping keeps the stored offset small: 0.9 plus 0.25 becomes 0.15, and -0.1 becomes 0.9,
    // the same place on a repeating texture.
    m_vOffset = engine::Vector2(engine::Mathf::Repeat(m_vOffset.x, 1.0f), engine::Mathf::Repeat(m_vOffset.y, 1.0f));
    m_material->SetMainTextureOffset(m_vOffset);
}

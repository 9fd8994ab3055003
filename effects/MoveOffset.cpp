/*
 * Shifts a material's texture offset at fixed intervals. Start fetches the material, takes its
 * present offset as the starting point and schedules UpdateOffset by name; each call adds the step
 * to the stored offset and writes it back.
 */
#include "effects/MoveOffset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void MoveOffset::Describe(engine::TypeBuilder& b) {
    b.Field("_WaitTimeBeforeStart", &MoveOffset::_WaitTimeBeforeStart);
    b.Field("_ShiftTime", &MoveOffset::_ShiftTime);
    b.Field("_Offset", &MoveOffset::_Offset);
    b.Message("UpdateOffset", &MoveOffset::UpdateOffset);
}

void MoveOffset::Start() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!r) {
        engine::Log::Error("MoveOffset: no renderer on " + gameObject()->Path(), gameObject());
        return;
    }
    m_material = r->material();
    m_vOffset = m_material->mainTextureOffset();
    // Only a positive interval can repeat; otherwise one delayed call is scheduled.
    if (_ShiftTime > 0.0f) {
        InvokeRepeating("UpdateOffset", _WaitTimeBeforeStart, _ShiftTime);
    } else {
        engine::Log::Error("MoveOffset: " + gameObject()->Path() + " has a shift time of " +
                               std::to_string(_ShiftTime) + "; it steps once",
                           gameObject());
        Invoke("UpdateOffset", _WaitTimeBeforeStart);
    }
}

void MoveOffset::UpdateOffset() {
    if (!m_material) return;
    // The sum is left to grow: eight steps of 0.25 from 0 reach 2.
    m_vOffset += _Offset;
    m_material->SetMainTextureOffset(m_vOffset);
}

/*
 * Rolls a die at random intervals to choose between two texture offsets. Update counts frame time
 * up to `m_fSwitchTime`, rolls, and draws the next interval; Enable and Disable, also reachable as
 * messages, start and stop that counting.
 */
#include "effects/ArrowFlasher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void ArrowFlasher::Describe(engine::TypeBuilder& b) {
    b.Field("_MinTime", &ArrowFlasher::_MinTime);
    b.Field("_MaxTime", &ArrowFlasher::_MaxTime);
    b.Field("_Probability", &ArrowFlasher::_Probability);
    b.Field("_DisableOnAwake", &ArrowFlasher::_DisableOnAwake);
    b.Field("_Renderer", &ArrowFlasher::_Renderer);
    b.Message("Enable", &ArrowFlasher::Enable);
    b.Message("Disable", &ArrowFlasher::Disable);
}

void ArrowFlasher::Awake() {
    // Switched off here rather than at start, so that a later Enable sticks.
    m_fSwitchTime = engine::Random::Range(_MinTime, _MaxTime);
    if (!_Renderer)
        engine::Log::Error("ArrowFlasher: no renderer (_Renderer) for " + gameObject()->Path(), gameObject());
    SetEnabled(!_DisableOnAwake);
}

void ArrowFlasher::WriteOffset(float u) {
    if (engine::Renderer* r = _Renderer.Get()) r->material()->SetMainTextureOffset(engine::Vector2(u, 0.0f));
}

void ArrowFlasher::Update() {
    m_fTimer += engine::Time::deltaTime();
    if (m_fTimer < m_fSwitchTime) return;
    m_fTimer = 0.0f;
    m_fSwitchTime = engine::Random::Range(_MinTime, _MaxTime);
    // Each roll ignores the last one, so the offset may stay the same for several intervals. With
    // a probability of 0.25 about one roll in four flashes.
    WriteOffset(engine::Random::value() < _Probability ? kFlashOffsetU : 0.0f);
}

void ArrowFlasher::Enable() { SetEnabled(true); }

void ArrowFlasher::Disable() {
    // Update no longer runs once switched off, so the offset is put back here; otherwise the arrow
    // could stay stuck in its flash.
    WriteOffset(0.0f);
    m_fTimer = 0.0f;
    SetEnabled(false);
}

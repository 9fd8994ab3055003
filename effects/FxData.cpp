/*
 * Owns one reusable instance of an effect template. Init makes it and collects its emitters, and
 * the other methods work on those stored handles, so they do nothing until Init has succeeded.
 * Handles whose object has been destroyed are skipped.
 */
#include "effects/FxData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void FxData::DescribeRecord(engine::RecordBuilder<FxData>& b) {
    b.Field("_Fx", &FxData::_Fx);
    b.Field("_FxId", &FxData::_FxId);
}

bool FxData::Init(engine::Transform* parent) {
    // Init can run again on the same row when FxManager rebuilds its table; clearing first means
    // that a failed attempt leaves no handles from the earlier instance.
    m_GOFx.Reset();
    m_tCoFx.clear();
    if (!_Fx) {
        engine::Log::Error("W tablie fx -> Fx Manager nie ma przypisanego fx (id " + std::to_string(_FxId) + ")",
                           parent ? parent->gameObject() : nullptr);
        return false;
    }
    engine::GameObject* go = engine::World::Current().Instantiate(_Fx->name(), parent);
    if (!go) return false; // the world has logged which template could not be made
    go->transform()->SetPosition(engine::Vector3::Zero());
    m_GOFx = go;
    for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // The instance must outlive its particles.
        ps->stopAction = engine::ParticleStopAction::None;
        // Continuous emission stays off until EnableEmiting turns it on; Emit asks for its burst
        // without changing this switch.
        ps->SetEmissionEnabled(false);
        m_tCoFx.emplace_back(ps);
    }
    return true;
}

void FxData::Emit(const engine::Vector3& vPosition) {
    engine::GameObject* go = m_GOFx.Get();
    if (!go) return;
    // Moves the instance as a whole, so emitters on its children keep their offsets from it.
    go->transform()->SetPosition(vPosition);
    for (const auto& h : m_tCoFx)
        if (engine::ParticleSystem* ps = h.Get()) ps->Emit();
}

void FxData::EnableEmiting(bool bEnable) {
    for (const auto& h : m_tCoFx)
        if (engine::ParticleSystem* ps = h.Get()) ps->SetEmissionEnabled(bEnable);
}

void FxData::EnableEmiting(bool bEnable, const engine::Vector3& vPos) {
    for (const auto& h : m_tCoFx)
        if (engine::ParticleSystem* ps = h.Get()) {
            // Places the emitter's own object at the point, where Emit would move the whole
            // instance.
            ps->transform()->SetPosition(vPos);
            ps->SetEmissionEnabled(bEnable);
        }
}

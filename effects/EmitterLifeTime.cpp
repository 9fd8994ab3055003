/*
 * Counts a lifetime down in frame time and then switches off emission on the particle systems that
 * Start gathered; systems added to the children after Start are not affected.
 */
#include "effects/EmitterLifeTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

void EmitterLifeTime::Describe(engine::TypeBuilder& b) {
    b.Field("lifeTime", &EmitterLifeTime::lifeTime);
    b.Message("SetLifeTime", &EmitterLifeTime::SetLifeTime);
}

void EmitterLifeTime::Start() {
    m_Fx.clear();
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        m_Fx.emplace_back(ps);
}

void EmitterLifeTime::Update() {
    if (lifeTime <= 0.0f) return;
    lifeTime -= engine::Time::deltaTime();
    if (lifeTime > 0.0f) return;
    // Exactly 0 makes the first test of Update return from now on, so the emitters are switched
    // off once per count.
    lifeTime = 0.0f;
    for (const auto& h : m_Fx)
        if (engine::ParticleSystem* ps = h.Get()) ps->SetEmissionEnabled(false);
}

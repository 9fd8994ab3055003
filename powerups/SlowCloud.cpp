/*
 * Starts the slow cloud's mist and sets its steering target. Awake deals with the mist effect
 * alone; Start prepares the steering, aims it at the gem pool plus an offset, and records the
 * cloud's own position.
 */
#include "powerups/SlowCloud.h"

#include "effects/FxManager.h"
#include "effects/LifeTime.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "stage/Level.h"

void SlowCloud::Describe(engine::TypeBuilder& b) {
    b.Field("_ActiveTime", &SlowCloud::_ActiveTime);
    b.Field("_SlowValue", &SlowCloud::_SlowValue);
    b.Field("_SlowValueActiveTime", &SlowCloud::_SlowValueActiveTime);
    b.Field("_OffsetFromPool", &SlowCloud::_OffsetFromPool);
    b.Field("_AccelerometrSpeed", &SlowCloud::_AccelerometrSpeed);
    b.Field("_FxMist", &SlowCloud::_FxMist);
    b.Message("EvMouseLBClick", &SlowCloud::EvMouseLBClick);
}

void SlowCloud::Awake() {
    engine::GameObject* mist = _FxMist.Get();
    FxManager* fx = FxManager::instance.Get();
    if (!mist || !fx) return;
    // Reached only with both a mist and an effect manager; otherwise the mist is left untouched.
    // The LifeTime is optional.
    fx->AddFx(mist);
    for (engine::ParticleSystem* ps : mist->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play();
    if (LifeTime* life = mist->GetComponent<LifeTime>()) life->SetEnabled(true);
}

void SlowCloud::Start() {
    m_Steering.SetUp();
    // Without a level or a pool, the steering keeps whatever target SetUp left it.
    if (const Level* level = Level::instance.Get())
        if (const engine::GameObject* pool = level->GOMainGemsPool())
            m_Steering.SetDestPos(pool->transform()->position() + _OffsetFromPool);
    m_vPostion = transform()->position();
}

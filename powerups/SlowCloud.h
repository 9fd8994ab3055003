#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"
#include "powerups/TiltSteering.h"

// The slow-cloud power-up's template component. It carries the slow the power-up manager gives to
// every active monster (_SlowValue for _SlowValueActiveTime seconds); the manager makes an
// instance, reads the two values and removes it in the same call. When it wakes it hands its mist
// (_FxMist, when set: a child effect) to the effect manager, started and timed by the mist's own
// LifeTime, so the stage visibly fogs over while the slow lasts. Its start (which a removed
// instance never reaches) would only set up a steered target like the storm cloud's.
class SlowCloud : public engine::Component {
public:
    // ---- designer-set ----
    float _ActiveTime = 10.0f;
    float _SlowValue = 0.75f;
    float _SlowValueActiveTime = 1.0f;
    engine::Vector3 _OffsetFromPool;
    float _AccelerometrSpeed = 1.5f;
    engine::Handle<engine::GameObject> _FxMist;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;

    // Taps do nothing; nothing is stored.
    void EvMouseLBClick() {}
    void Save(const std::string& /*strCoinName*/) const {}
    void LoadCoin(const std::string& /*strCoinName*/) {}

    engine::Vector3 DestPos() const { return m_Steering.DestPos(); }

private:
    TiltSteering m_Steering;
    engine::Vector3 m_vPostion;
    std::vector<MonsterManager::CMonsterDistPair> m_vMonstersInCloud;
};

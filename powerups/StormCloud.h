#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"
#include "powerups/TiltSteering.h"

namespace engine {
class Animation;
class AudioSource;
class ParticleSystem;
} // namespace engine

// The storm-cloud power-up's cloud. When it wakes it takes the release point as its target and
// flies in from 2 units beyond the screen's right edge along _AnimShowing over _TimeAnimShowing
// seconds of frame time (in any stage state). Then, for _ActiveTime seconds of logic time and only
// in MODE_NORMAL, it follows the steered target (TiltSteering) at height 1 and strikes one random
// monster within _BSRadius of its position + _BSOffset with lightning (Monster::EvHitByTesla with
// _StormPower), then waits _TimeBtwLightnings seconds of frame time; its rain (_FxStorm) falls
// while monsters are under it, and _Bolt, when set, flashes on the struck monster for _BoltTime
// seconds. When its time runs out it tells the manager (which raises the
// end event) and plays its leaving clip (the Animation's default clip); Stop does the same
// without telling anyone. It removes itself when the leaving clip has played through, when the
// clip's end event calls EvEndAnimation, or after kLeaveTimeout seconds, whichever comes first.
class StormCloud : public engine::Component {
public:
    enum EState : int { HIDING = 0, ACTIVE = 1, SHOWING = 2 };

    static constexpr float kFlyInOffsetX = 2.0f;
    static constexpr float kHeight = 1.0f;
    // The cloud goes at the latest this long after its leaving clip started.
    static constexpr float kLeaveTimeout = 5.0f;
    // The lightning flash is drawn this far above the struck monster.
    static constexpr float kBoltLift = 0.3f;

    // ---- designer-set ----
    float _ActiveTime = 10.0f;
    float _StormPower = 5.0f;
    float _BSRadius = 0.5f;
    float _AccelerometrSpeed = 1.5f;
    engine::Vector3 _BSOffset;
    float _TimeBtwLightnings = 0.5f;
    engine::Handle<engine::ParticleSystem> _FxStorm;
    engine::AnimationCurve _AnimShowing;
    float _TimeAnimShowing = 0.5f;
    engine::Handle<engine::GameObject> _Car;
    engine::Handle<engine::GameObject> _Bolt;
    float _BoltTime = 0.15f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Leaves early, without the end event (unless already leaving).
    void Stop();
    // The leaving clip's end: the cloud goes.
    void EvEndAnimation();
    // Writing true sets the cloud up again and shows it; false hides it.
    bool Visible() const;
    void SetVisible(bool bVisible);
    // Taps do nothing; nothing is stored.
    void EvMouseLBClick() {}
    void Save(const std::string& /*strCoinName*/) const {}
    void LoadCoin(const std::string& /*strCoinName*/) {}

    EState State() const { return m_eState; }
    engine::Vector3 Postion() const { return m_vPostion; }
    engine::Vector3 DestPos() const { return m_Steering.DestPos(); }
    engine::Vector3 InitPos() const { return m_vInitPos; }
    float ActiveTimeLeft() const { return m_fActiveTime; }
    float TimeToNextStrike() const { return m_fTimer; }
    TiltSteering& Steering() { return m_Steering; }

    void LogicUpdate();

private:
    void SetUp();
    void FlyIn(float frameDt);
    void ActiveStep(float dt, float frameDt);
    void Lightning(float frameDt);
    void Leave();
    void ShowBolt(const engine::Vector3& at);

    EState m_eState = SHOWING;
    float m_fTimerAnimShowing = 0.0f;
    float m_fTimer = 0.0f;
    float m_fActiveTime = 0.0f;
    float m_fLeaveTimer = 0.0f;
    float m_fBoltTimer = 0.0f;
    engine::Vector3 m_vPostion;
    engine::Vector3 m_vInitPos;
    engine::Vector3 m_vDir;
    TiltSteering m_Steering;
    std::vector<MonsterManager::CMonsterDistPair> m_vMonstersInCloud;
    engine::Handle<engine::AudioSource> m_COSfx;
    engine::Handle<engine::Animation> m_COAnimation;
    bool m_bSubscribed = false;
};

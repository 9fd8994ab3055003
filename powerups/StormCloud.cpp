/*
 * Moves a cloud through arrival, a steered active phase and departure, one step per
 * LogicManager::EventLogicUpdate. SetUp fixes the start point and resets the timers; LogicUpdate
 * then runs the current state, going from FlyIn to ActiveStep and, once the active time is spent,
 * to Leave. TiltSteering supplies the target that m_vPostion eases towards, and that position also
 * centres the monster search in Lightning. Two clocks run side by side: logic time drives steering
 * and the active time, frame time the rest. The object is destroyed in EvEndAnimation.
 */
#include "powerups/StormCloud.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "monsters/Monster.h"
#include "powerups/PowerUpManager.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

namespace {

// A missing Level counts as normal play, so the cloud also works in a world without a stage. In
// any other stage state the active time, steering and strikes stand still.
bool InNormalPlay() {
    const Level* level = Level::instance.Get();
    return !level || level->StageState() == Level::MODE_NORMAL;
}

} // namespace

// The strings are registered separately from the C++ names, so renaming a member here does not
// rename what data and messages refer to.
void StormCloud::Describe(engine::TypeBuilder& b) {
    b.Field("_ActiveTime", &StormCloud::_ActiveTime);
    b.Field("_StormPower", &StormCloud::_StormPower);
    b.Field("_BSRadius", &StormCloud::_BSRadius);
    b.Field("_AccelerometrSpeed", &StormCloud::_AccelerometrSpeed);
    b.Field("_BSOffset", &StormCloud::_BSOffset);
    b.Field("_TimeBtwLightnings", &StormCloud::_TimeBtwLightnings);
    b.Field("_FxStorm", &StormCloud::_FxStorm);
    b.Field("_AnimShowing", &StormCloud::_AnimShowing);
    b.Field("_TimeAnimShowing", &StormCloud::_TimeAnimShowing);
    b.Field("_Car", &StormCloud::_Car);
    b.Field("_Bolt", &StormCloud::_Bolt);
    b.Field("_BoltTime", &StormCloud::_BoltTime);
    b.Message("EvEndAnimation", &StormCloud::EvEndAnimation);
    b.Message("EvMouseLBClick", &StormCloud::EvMouseLBClick);
    b.Message("Stop", &StormCloud::Stop);
}

void StormCloud::Awake() {
    m_COSfx = GetComponent<engine::AudioSource>();
    // Looked up before SetUp, which stops and rewinds this animation so that the clip waits for
    // Leave.
    m_COAnimation = GetComponentInChildren<engine::Animation>(true);
    SetUp();
}

void StormCloud::SetUp() {
    if (engine::Animation* anim = m_COAnimation.Get()) {
        anim->Stop();
        anim->Rewind();
    }
    if (engine::GameObject* car = _Car.Get()) car->transform()->SetLocalPosition(engine::Vector3::Zero());
    if (engine::GameObject* bolt = _Bolt.Get()) bolt->SetActive(false);
    m_Steering.SetUp();
    m_eState = SHOWING;
    m_fTimerAnimShowing = 0.0f;
    m_fTimer = 0.0f;
    m_fActiveTime = _ActiveTime;
    m_fLeaveTimer = 0.0f;
    m_fBoltTimer = 0.0f;
    const engine::Vector3 target = m_Steering.DestPos();
    // Needs the target and bounds that m_Steering.SetUp has just taken. With a right bound of x =
    // 4 and a target at x = 1, the cloud starts at x = 6 and m_vDir.x is -5.
    m_vInitPos = engine::Vector3(m_Steering.RightBottomLevelBound().x + kFlyInOffsetX, target.y, target.z);
    m_vPostion = m_vInitPos;
    transform()->SetPosition(m_vPostion);
    m_vDir = target - m_vInitPos;
    m_vMonstersInCloud.clear();
}

void StormCloud::OnEnable() {
    // The flag keeps one subscription per instance; a second one would step the cloud twice per
    // update.
    if (m_bSubscribed) return;
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &StormCloud::LogicUpdate);
    m_bSubscribed = true;
}

void StormCloud::OnDisable() {
    if (!m_bSubscribed) return;
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &StormCloud::LogicUpdate);
    m_bSubscribed = false;
}

bool StormCloud::Visible() const { return gameObject()->activeSelf(); }

void StormCloud::SetVisible(bool bVisible) {
    if (bVisible) SetUp();
    gameObject()->SetActive(bVisible);
}

void StormCloud::LogicUpdate() {
    // A cloud already marked for destruction may still be stepped, and must not move or strike.
    if (gameObject()->IsDestroying()) return;
    const float frameDt = engine::Time::deltaTime();
    // Counted outside the state switch, so a flash lit just before the cloud leaves is still
    // switched off.
    if (m_fBoltTimer > 0.0f) {
        m_fBoltTimer -= frameDt;
        if (m_fBoltTimer <= 0.0f)
            if (engine::GameObject* bolt = _Bolt.Get()) bolt->SetActive(false);
    }
    switch (m_eState) {
    case SHOWING: FlyIn(frameDt); break;
    case ACTIVE:
        if (InNormalPlay()) ActiveStep(LogicManager::deltaTime(), frameDt);
        break;
    case HIDING: {
        m_fLeaveTimer += frameDt;
        const engine::Animation* anim = m_COAnimation.Get();
        // Without an animation this holds on the first HIDING step, so the cloud goes at once. The
        // timeout covers a clip that keeps playing, such as a looping one.
        if (!anim || !anim->isPlaying() || m_fLeaveTimer >= kLeaveTimeout) EvEndAnimation();
        break;
    }
    }
}

void StormCloud::FlyIn(float frameDt) {
    m_fTimerAnimShowing += frameDt;
    if (m_fTimerAnimShowing >= _TimeAnimShowing) {
        // Clamping makes t exactly 1 on the last step, however far the frame overshot. A zero
        // _TimeAnimShowing finishes on the first step.
        m_fTimerAnimShowing = _TimeAnimShowing;
        m_eState = ACTIVE;
    }
    const float t = _TimeAnimShowing > 0.0f ? m_fTimerAnimShowing / _TimeAnimShowing : 1.0f;
    // Without a curve the cloud flies in linearly.
    const float k = _AnimShowing.length() > 0 ? _AnimShowing.Evaluate(t) : t;
    // Always measured from the start point, so no error builds up. With a start of x = 6, m_vDir.x
    // = -5 and k = 0.5, the cloud is at x = 3.5.
    m_vPostion = m_vInitPos + m_vDir * k;
    transform()->SetPosition(m_vPostion);
}

void StormCloud::ActiveStep(float dt, float frameDt) {
    m_fActiveTime -= dt;
    if (m_fActiveTime > 0.0f) {
        m_Steering.Steer(_AccelerometrSpeed, dt);
        m_vPostion = m_Steering.Follow(m_vPostion, kHeight);
        transform()->SetPosition(m_vPostion);
        Lightning(frameDt);
        return;
    }
    // Only a cloud whose time ran out reports its end; Stop goes straight to Leave.
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->EndPowerStormCloud();
    Leave();
}

void StormCloud::Lightning(float frameDt) {
    // While the wait lasts nothing below runs, so the rain keeps the setting of the last search
    // even if the monsters have moved off.
    if (m_fTimer > 0.0f) {
        m_fTimer -= frameDt;
        if (m_fTimer > 0.0f) return;
    }
    MonsterManager* monsters = MonsterManager::instance.Get();
    if (monsters) monsters->GetMonstersInRange(m_vMonstersInCloud, m_vPostion + _BSOffset, _BSRadius);
    engine::ParticleSystem* rain = _FxStorm.Get();
    // m_fTimer is not restarted here, so an empty cloud searches again on each active step and
    // strikes as soon as a monster comes within range.
    if (m_vMonstersInCloud.empty()) {
        if (rain) rain->SetEmissionEnabled(false);
        return;
    }
    if (rain) rain->SetEmissionEnabled(true);
    const int pick = engine::Random::Range(0, static_cast<int>(m_vMonstersInCloud.size()));
    if (Monster* monster = m_vMonstersInCloud[static_cast<size_t>(pick)].m_COObj) {
        // The flash is placed before the hit is dealt, so it uses the position the monster had
        // when struck.
        ShowBolt(monster->Position());
        monster->EvHitByTesla(_StormPower);
    }
    // Emptied so that no monster entries are kept through the wait.
    m_vMonstersInCloud.clear();
    m_fTimer = _TimeBtwLightnings;
    if (engine::AudioSource* sfx = m_COSfx.Get())
        if (!sfx->isPlaying()) sfx->Play();
}

void StormCloud::ShowBolt(const engine::Vector3& at) {
    engine::GameObject* bolt = _Bolt.Get();
    if (!bolt) return;
    // The flash lies on the struck monster, turned at random so no two strikes look alike.
    bolt->transform()->SetPosition(engine::Vector3(at.x, at.y + kBoltLift, at.z));
    bolt->transform()->SetRotation(engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f));
    bolt->SetActive(true);
    m_fBoltTimer = _BoltTime;
}

// Shared by Stop and the end of the active time. The rain is cut here because Lightning, which
// otherwise controls it, no longer runs in HIDING.
void StormCloud::Leave() {
    m_eState = HIDING;
    m_fLeaveTimer = 0.0f;
    if (engine::ParticleSystem* rain = _FxStorm.Get()) rain->SetEmissionEnabled(false);
    if (engine::Animation* anim = m_COAnimation.Get()) anim->Play();
}

void StormCloud::Stop() {
    if (m_eState != HIDING) Leave();
}

void StormCloud::EvEndAnimation() {
    // The clip's end event and the HIDING step can both get here; the check lets only the first
    // request destruction.
    if (!gameObject()->IsDestroying()) engine::World::Current().Destroy(gameObject());
}

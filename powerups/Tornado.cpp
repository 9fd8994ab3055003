/*
 * Grows a whirlwind, steers it over monsters to throw them, then shrinks and destroys it.
 * LogicUpdate runs one state per logic step, and m_fTimer serves both ends: Grow counts it up and
 * Shrink counts it down, with ApplyScale turning it into a size. Both running out of time and Stop
 * lead to Shrink, the one place that reports the end to PowerUpManager and destroys the object.
 */
#include "powerups/Tornado.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "monsters/Monster.h"
#include "powerups/PowerUpManager.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

void Tornado::Describe(engine::TypeBuilder& b) {
    b.Field("_ActiveTime", &Tornado::_ActiveTime);
    b.Field("_AccelerometrSpeed", &Tornado::_AccelerometrSpeed);
    b.Field("_BSRadius", &Tornado::_BSRadius);
    b.Field("_TimeScaleUpDown", &Tornado::_TimeScaleUpDown);
    b.Message("EvMouseLBClick", &Tornado::EvMouseLBClick);
    b.Message("Stop", &Tornado::Stop);
}

void Tornado::Awake() {
    // Must be read before SetUp, which sets the scale to zero. It is not read again when
    // SetVisible repeats SetUp, so the full size survives.
    m_vBasicScale = transform()->localScale();
    SetUp();
}

void Tornado::SetUp() {
    m_vMonstersInCloud.clear();
    m_eState = SCALE_UP;
    m_fTimer = 0.0f;
    m_fActiveTimer = _ActiveTime;
    m_Steering.SetUp();
    // Starts on the target at the target's own height; kHeight applies from the first active step,
    // through Follow.
    m_vPostion = m_Steering.DestPos();
    transform()->SetPosition(m_vPostion);
    transform()->SetLocalScale(engine::Vector3::Zero());
}

void Tornado::OnEnable() {
    if (m_bSubscribed) return;
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &Tornado::LogicUpdate);
    m_bSubscribed = true;
}

void Tornado::OnDisable() {
    if (!m_bSubscribed) return;
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &Tornado::LogicUpdate);
    m_bSubscribed = false;
}

bool Tornado::Visible() const { return gameObject()->activeSelf(); }

void Tornado::SetVisible(bool bVisible) {
    if (bVisible) SetUp();
    gameObject()->SetActive(bVisible);
}

void Tornado::LogicUpdate() {
    // Without this, a tornado awaiting destruction could run Shrink again and report its end
    // twice.
    if (gameObject()->IsDestroying()) return;
    const Level* level = Level::instance.Get();
    const Level::EGameState state = level ? level->StageState() : Level::MODE_NORMAL;
    const float dt = LogicManager::deltaTime();
    if (state == Level::MODE_NORMAL) {
        switch (m_eState) {
        case SCALE_UP: Grow(dt); break;
        case ACTIVE: ActiveStep(dt); break;
        case SCALE_DOWN: Shrink(dt); break;
        }
    } else if (state == Level::TUTORIAL && m_eState == SCALE_DOWN) {
        Shrink(dt);
    }
}

void Tornado::ApplyScale() {
    // With _TimeScaleUpDown at 0.2 and the timer at 0.05, the tornado has a quarter of its full
    // scale. A zero duration gives full size instead of dividing by zero.
    const float share = _TimeScaleUpDown > 0.0f ? m_fTimer / _TimeScaleUpDown : 1.0f;
    transform()->SetLocalScale(m_vBasicScale * share);
}

void Tornado::Grow(float dt) {
    m_fTimer += dt;
    if (m_fTimer >= _TimeScaleUpDown) {
        // The clamp keeps the scale from overshooting and leaves the timer full, which is where
        // shrinking from ACTIVE has to start.
        m_fTimer = _TimeScaleUpDown;
        m_eState = ACTIVE;
    }
    ApplyScale();
}

void Tornado::ActiveStep(float dt) {
    m_fActiveTimer -= dt;
    // The step on which the time runs out neither steers nor throws.
    if (m_fActiveTimer > 0.0f) {
        m_Steering.Steer(_AccelerometrSpeed, dt);
        m_vPostion = m_Steering.Follow(m_vPostion, kHeight);
        transform()->SetPosition(m_vPostion);
        Throw();
        return;
    }
    m_eState = SCALE_DOWN;
    m_fTimer = _TimeScaleUpDown;
}

void Tornado::Shrink(float dt) {
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) {
        ApplyScale();
        return;
    }
    m_fTimer = _TimeScaleUpDown;
    // Reported here rather than in ActiveStep, so the end comes only after the tornado has shrunk,
    // and also after Stop.
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->EndPowerPowerTornado();
    engine::World::Current().Destroy(gameObject());
}

void Tornado::Throw() {
    MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    monsters->GetMonstersInRange(m_vMonstersInCloud, m_vPostion, _BSRadius);
    const Level* level = Level::instance.Get();
    const bool bonus = level && level->IsBonusStage();
    for (const MonsterManager::CMonsterDistPair& pair : m_vMonstersInCloud) {
        // The order matters: EvHitByTornado runs before bonus is tested, so monsters are thrown in
        // a bonus stage too, only without counting for the achievement. A call that returns false
        // is not counted either.
        if (!pair.m_COObj || !pair.m_COObj->EvHitByTornado(m_vPostion) || bonus) continue;
        if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTornadoKilledMonster();
    }
    // Entries are dropped after each step, as monsters may be gone by the next one.
    m_vMonstersInCloud.clear();
}

// Leaves m_fTimer as it is, so Shrink carries on from the current size. Stopped 0.05 seconds into
// a 0.2 second growth, the tornado shrinks from a quarter of its scale and is gone 0.05 seconds
// later. A repeated call changes nothing.
void Tornado::Stop() {
    if (m_eState == SCALE_DOWN) return;
    // From growing it shrinks from the size reached; from active from full size.
    m_eState = SCALE_DOWN;
}

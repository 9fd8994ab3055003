/*
 * Drives a tower body's clip sequences as a small state machine. The on... calls switch the state,
 * and UpdateLogic advances the sequence of the current one and moves on when it reports its end.
 * Idle adds three countdowns of its own, for the clip, the lid and the eye, all fed by the logic
 * tick's delta time. Awake has to run first, since it reads the clip names that every added
 * sequence entry is checked against.
 */
#include "towers/TowerAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "stage/LogicManager.h"

namespace {
constexpr float kFullTurn = 360.0f;
} // namespace

void TowerAnimation::Describe(engine::TypeBuilder& b) { b.Field("_FiringBar", &TowerAnimation::_FiringBar); }

void TowerAnimation::Awake() {
    // The lid is looked for only when the eye exists. Without an eye m_bHasEye stays false and
    // idle skips both glance and blink.
    if (engine::Transform* eye = transform()->Find(kEyePath)) {
        m_bHasEye = true;
        m_COEyeTransform = eye;
        m_vEyeBasePos = eye->localPosition();
        m_vEyeMoveDir = RandomGlance();
        if (engine::Transform* lid = transform()->Find(kLidPath)) {
            m_GOLid = lid->gameObject();
            m_GOLidRenderer = lid->gameObject()->GetComponent<engine::MeshRenderer>();
        }
    }
    AnimsShooting = CIdleSequenceDataTower(gameObject(), this);
    AnimsIdle = CIdleSequenceDataTower(gameObject(), this);
    AnimsSleeping = CIdleSequenceDataTower(gameObject(), this);
    AnimsUpgrade = CIdleSequenceDataTower(gameObject(), this);
    // The position in this list is the clip index, so it must be filled before the
    // AddAnimToSequance calls below. Without an Animation it stays empty, each of those calls logs
    // an error and the sequences get no entries.
    m_strAnimName.clear();
    if (engine::Animation* anim = BodyAnimation()) {
        for (const auto& state : anim->states()) {
            state->SetWrapMode(engine::WrapMode::ClampForever);
            m_strAnimName.push_back(state->name());
        }
    }
    AddAnimToSequance(AnimsShooting, kClipShoot, 1.0f, 1);
    AddAnimToSequance(AnimsIdle, kClipIdle, 1.0f, 1);
    // The speed is drawn once, so all entries of this tower's sleep share it while other towers
    // sleep at their own pace.
    AddAnimToSequance(AnimsSleeping, kClipSleep, engine::Random::Range(kMinSleepSpeed, kMaxSleepSpeed), kSleepEntries);
    AddAnimToSequance(AnimsUpgrade, kClipIdle, kUpgradeSpeed, kUpgradeEntries);
    // Gets past the same-state check in onIdle because the state is still STATE_NOT_ACTIVE.
    onIdle();
}

engine::Animation* TowerAnimation::BodyAnimation() const { return GetComponent<engine::Animation>(); }

// With three clips the indices 0 to 2 pass, while 3 or -1 is logged and adds nothing.
void TowerAnimation::AddAnimToSequance(CIdleSequenceDataTower& sequence, int animIndex, float speed, int nNumAnim) {
    const int count = static_cast<int>(m_strAnimName.size());
    if (animIndex < 0 || animIndex >= count) {
        engine::Log::Error(gameObject()->name() + " - numer animacji przekroczyl index. Wybrano animacje nr " +
                               std::to_string(animIndex) + " ,a jest animacji " + std::to_string(count),
                           gameObject());
        return;
    }
    for (int i = 0; i < nNumAnim; ++i) sequence.AddAnim(CAnimData(animIndex, speed));
}

// Turns a forward vector of the glance length about the Y axis, so the offset keeps its length and
// has no height. At 180 degrees it is (0, 0, -0.02).
engine::Vector3 TowerAnimation::RandomGlance() const {
    return engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, kFullTurn), 0.0f) *
           engine::Vector3(0.0f, 0.0f, IDLE_EYE_MOVE_DIST);
}

bool TowerAnimation::LidVisible() const {
    const engine::MeshRenderer* r = m_GOLidRenderer.Get();
    return r && r->enabled();
}

void TowerAnimation::SetLidVisible(bool bVisible) {
    if (engine::MeshRenderer* r = m_GOLidRenderer.Get()) r->SetEnabled(bVisible);
}

// Has no same-state check, so a shot fired during the previous one restarts the sequence.
void TowerAnimation::onShoot() {
    m_eAnimationState = STATE_SHOOT;
    AnimsShooting.StartSequance();
    SetLidVisible(false);
}

void TowerAnimation::onIdle() {
    // A repeated call must not redraw the running idle timers.
    if (m_eAnimationState == STATE_IDLE) return;
    if (m_bHasEye) {
        SetLidVisible(false);
        m_fIdleLidTimer = engine::Random::Range(MIN_WAIT_IDLE_LID, MAX_WAIT_IDLE_LID);
        m_fEyeMoveTimer = 0.0f;
        // The first eye step therefore returns the eye to its base and draws a new direction; the
        // glance follows one second later.
        m_bEyeMoveOut = false;
    }
    m_eAnimationState = STATE_IDLE;
    m_fIdleAnimTimer = engine::Random::Range(MIN_WAIT_IDLE_ANIM, MAX_WAIT_IDLE_ANIM);
}

void TowerAnimation::onSleep() {
    if (m_eAnimationState == STATE_SLEEP) return;
    m_eAnimationState = STATE_SLEEP;
    AnimsSleeping.StartSequance();
    SetLidVisible(true);
}

void TowerAnimation::onUpgrade() {
    // A second call would overwrite m_ePrevState with STATE_UPGRADE, and a sleeping tower would
    // wake up afterwards.
    if (m_eAnimationState == STATE_UPGRADE) return;
    m_ePrevState = m_eAnimationState;
    m_eAnimationState = STATE_UPGRADE;
    AnimsUpgrade.StartSequance();
    SetLidVisible(false);
}

void TowerAnimation::UpdateLogic() {
    switch (m_eAnimationState) {
    case STATE_NOT_ACTIVE: break;
    case STATE_SHOOT:
        if (AnimsShooting.UpdateSequance()) onIdle();
        break;
    case STATE_IDLE: UpdateIdle(); break;
    case STATE_SLEEP:
        if (AnimsSleeping.UpdateSequance()) AnimsSleeping.StartSequance();
        break;
    case STATE_UPGRADE:
        if (AnimsUpgrade.UpdateSequance()) {
            // Only sleep is resumed; a shot cut off by the upgrade ends in idle.
            if (m_ePrevState == STATE_SLEEP) onSleep();
            else onIdle();
        }
        break;
    }
}

void TowerAnimation::UpdateIdle() {
    const float dt = LogicManager::deltaTime();
    if (AnimsIdle.UpdateSequance()) {
        m_fIdleAnimTimer -= dt;
        if (m_fIdleAnimTimer <= 0.0f) {
            AnimsIdle.StartSequance();
            m_fIdleAnimTimer = engine::Random::Range(MIN_WAIT_IDLE_ANIM, MAX_WAIT_IDLE_ANIM);
            // The lid timer stands still while the clip plays, so a lid left shown here would stay
            // shown for the whole clip.
            if (m_bHasEye && LidVisible()) {
                SetLidVisible(false);
                m_fIdleLidTimer = engine::Random::Range(MIN_WAIT_IDLE_LID, MAX_WAIT_IDLE_LID);
            }
        }
        if (m_bHasEye) {
            m_fIdleLidTimer -= dt;
            if (m_fIdleLidTimer <= 0.0f) {
                const bool shown = LidVisible();
                // The new wait belongs to the state being entered: a lid now hidden gets 0.1 s
                // shown, a lid now shown gets 1 to 2 s hidden.
                m_fIdleLidTimer =
                    shown ? engine::Random::Range(MIN_WAIT_IDLE_LID, MAX_WAIT_IDLE_LID) : TIME_IDLE_LID_CLOSED;
                SetLidVisible(!shown);
            }
        }
    }
    engine::Transform* eye = m_COEyeTransform.Get();
    if (!m_bHasEye || !eye) return;
    m_fEyeMoveTimer += dt;
    if (m_fEyeMoveTimer < TIME_IDLE_EYE_MOVE) return;
    if (m_bEyeMoveOut) {
        eye->SetLocalPosition(m_vEyeBasePos + m_vEyeMoveDir);
    } else {
        eye->SetLocalPosition(m_vEyeBasePos);
        // Drawn while the eye rests at its base, so each glance outwards uses a fresh direction.
        m_vEyeMoveDir = RandomGlance();
    }
    m_bEyeMoveOut = !m_bEyeMoveOut;
    m_fEyeMoveTimer = 0.0f;
}

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "towers/CIdleSequenceDataTower.h"
#include "towers/TowerFiringBar.h"

namespace engine {
class Animation;
class MeshRenderer;
class Transform;
} // namespace engine

// The animation of a tower body: plays the body's clips (in the Animation's order: 0 shoot,
// 1 idle, 2 sleep) as sequences for shooting, idling, sleeping and upgrading, driven by the tower's
// logic tick, and gives a body with an eye ("joint1/joint2/Eye", lid "joint1/joint2/Lid") a lively
// idle: the eye glances out and back every second and the lid blinks for 0.1 s every 1 to 2 s while
// the idle clip rests. It also holds the tower's firing bars.
//
// States: shooting returns to idle when its sequence ends; upgrading (the level-up's animation,
// during which the tower does not shoot) returns to the state before it; sleeping loops its long
// sequence with the eye closed. A sequence left empty by a bad clip index counts as ended.
class TowerAnimation : public engine::Component {
public:
    enum EAnimationState : int {
        STATE_NOT_ACTIVE = 0,
        STATE_SHOOT = 1,
        STATE_IDLE = 2,
        STATE_SLEEP = 3,
        STATE_UPGRADE = 4
    };

    static constexpr float MIN_WAIT_IDLE_ANIM = 1.0f;
    static constexpr float MAX_WAIT_IDLE_ANIM = 2.0f;
    static constexpr float MIN_WAIT_IDLE_LID = 1.0f;
    static constexpr float MAX_WAIT_IDLE_LID = 2.0f;
    static constexpr float TIME_IDLE_LID_CLOSED = 0.1f;
    static constexpr float TIME_IDLE_EYE_MOVE = 1.0f;
    static constexpr float IDLE_EYE_MOVE_DIST = 0.02f;
    static constexpr const char* kEyePath = "joint1/joint2/Eye";
    static constexpr const char* kLidPath = "joint1/joint2/Lid";
    // Clip indices of the sequences and the sleeping sequence's length.
    static constexpr int kClipShoot = 0;
    static constexpr int kClipIdle = 1;
    static constexpr int kClipSleep = 2;
    static constexpr int kSleepEntries = 100;
    static constexpr float kUpgradeSpeed = 2.0f;
    static constexpr int kUpgradeEntries = 2;
    static constexpr float kMinSleepSpeed = 0.7f;
    static constexpr float kMaxSleepSpeed = 1.3f;

    // ---- designer-set ----
    std::vector<Tower::FiringBar> _FiringBar;

    static void Describe(engine::TypeBuilder& b);

    // Finds the eye and lid, clamps the clips, fills the sequences, starts idle.
    void Awake() override;

    void onShoot();
    void onIdle();
    void onSleep();
    void onUpgrade();
    // One logic step of the current state.
    void UpdateLogic();
    bool isShooting() const { return m_eAnimationState == STATE_SHOOT; }
    bool isSleeping() const { return m_eAnimationState == STATE_SLEEP; }
    bool isUpgrading() const { return m_eAnimationState == STATE_UPGRADE; }
    EAnimationState AnimationState() const { return m_eAnimationState; }

    // False without a lid; else whether the lid is shown (a shown lid is a closed eye).
    bool LidVisible() const;
    void SetLidVisible(bool bVisible);
    engine::Transform* COEyeTransform() const { return m_COEyeTransform.Get(); }
    bool HasEye() const { return m_bHasEye; }

    void AddAnimToShoot(int animIndex, float speed, int nNumAnim) {
        AddAnimToSequance(AnimsShooting, animIndex, speed, nNumAnim);
    }
    void AddAnimToIdle(int animIndex, float speed, int nNumAnim) {
        AddAnimToSequance(AnimsIdle, animIndex, speed, nNumAnim);
    }
    void AddAnimToSleep(int animIndex, float speed, int nNumAnim) {
        AddAnimToSequance(AnimsSleeping, animIndex, speed, nNumAnim);
    }
    void AddAnimToUpgrade(int animIndex, float speed, int nNumAnim) {
        AddAnimToSequance(AnimsUpgrade, animIndex, speed, nNumAnim);
    }

    // The clip names in the Animation's order (clip index n is the n-th name).
    const std::vector<std::string>& AnimNames() const { return m_strAnimName; }
    engine::Animation* BodyAnimation() const;

    CIdleSequenceDataTower AnimsShooting;
    CIdleSequenceDataTower AnimsIdle;
    CIdleSequenceDataTower AnimsSleeping;
    CIdleSequenceDataTower AnimsUpgrade;

private:
    void AddAnimToSequance(CIdleSequenceDataTower& sequence, int animIndex, float speed, int nNumAnim);
    void UpdateIdle();
    engine::Vector3 RandomGlance() const;

    EAnimationState m_eAnimationState = STATE_NOT_ACTIVE;
    EAnimationState m_ePrevState = STATE_NOT_ACTIVE;
    engine::Handle<engine::GameObject> m_GOLid;
    engine::Handle<engine::MeshRenderer> m_GOLidRenderer;
    engine::Handle<engine::Transform> m_COEyeTransform;
    bool m_bHasEye = false;
    engine::Vector3 m_vEyeBasePos;
    engine::Vector3 m_vEyeMoveDir{1.0f, 0.0f, 0.0f};
    bool m_bEyeMoveOut = true;
    float m_fEyeMoveTimer = 0.0f;
    float m_fIdleLidTimer = 0.0f;
    float m_fIdleAnimTimer = 0.0f;
    std::vector<std::string> m_strAnimName;
};

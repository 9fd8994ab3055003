#pragma once
#include "effects/FxManager.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class LineRenderer;
}

// The red-blue ray. Its whole damage is one blow dealt when it is made: the weapon's power on the
// monster the tower chose (no colour test), with kill credit, and the die effect at the monster.
// Then two rays, a red one from the tower's shoot point and a blue one from its mirror image
// across the tower (the shoot offset's x negated), run to the point where the monster stood and
// step through _NumFrames texture frames of _FrameTime seconds for the weapon's BulletActiveTime
// (three equal phases on the logic tick), and vanish. It never hits anything after it was made.
class TowerBulletRB : public TowerBulletBase {
public:
    enum ELaserState : int { NOT_ACTIVE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };

    // ---- designer-set ----
    int _NumFrames = 4;
    float _FrameTime = 2.0f;
    FxManager::EFxId _FxDie = FxManager::NONE;
    engine::Handle<engine::LineRenderer> _LineRendererRed;
    engine::Handle<engine::LineRenderer> _LineRendererBlue;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void LogicLateUpdate() override {}
    void UpdateMoving() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;

    ELaserState LaserState() const { return m_eLaserState; }
    int CurrentFrame() const { return m_nCurrentFrame; }
    const engine::Vector3& RedStart() const { return m_vRedStart; }

protected:
    void OnReuse() override;

private:
    void UpdateFadeIn(float dt);
    void UpdateActive(float dt);
    void UpdateFadeOut(float dt);
    void UpdateFrame(float dt);
    // Gives both rays' materials the frame's texture offset (unless they show it and !bAlways).
    void ShowOffset(bool bAlways);
    static void SetLine(engine::LineRenderer* line, const engine::Vector3& a, const engine::Vector3& b);

    ELaserState m_eLaserState = FADE_IN;
    float m_fBulletActiveTime = 0.0f;
    float m_fTimer = 0.0f;
    float m_fStateTime = 0.0f;
    float m_fFrameTimer = 0.0f;
    int m_nCurrentFrame = 0;
    engine::Vector2 m_vOffset;
    // The offset the rays' materials were last given, once they have been given one.
    engine::Vector2 m_vShownOffset;
    bool m_bOffsetShown = false;
    engine::Vector3 m_vRedStart;
};

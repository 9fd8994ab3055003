#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"

class FadeInOutTowerRange;
class Monster;
class Tower;

// A tower's range disc: a child object of the tower with a flat disc mesh scaled to the weapon's
// range diameter, faded in and out by the FadeInOutTowerRange on the same object (whose renderer
// is the disc). A tower has two: the active disc, which is also its trigger, and the red disc shown
// while the tower is dragged where it cannot stand (the tower disables the red disc's component,
// so it never fires).
//
// On every logic late tick in MODE_NORMAL the enabled active disc asks, when the weapon is
// reloaded and the tower CanShoot, whether a monster the tower may hit is strictly inside its
// radius on the ground (MonsterManager::IstMonsterInRange: height ignored, the monster's radius
// added); if so the tower shoots. Then a running diameter change steps on: Srednica written starts
// a 0.5 s change (in engine frame time) from the current diameter, and the radius every range test
// uses follows it. The radius is measured as the x extent of the disc renderer's world bounds.
class TowerRange : public engine::Component {
public:
    // Seconds of a diameter change.
    static constexpr float TIME_SCALE_RANGE = 0.5f;

    // Caches the transform, the tower on the parent and the fade component; subscribes the late
    // tick.
    void Awake() override;
    void OnDestroy() override;

    // The current diameter; writing a new target starts an animated change (the same target as the
    // running one changes nothing).
    float Srednica() const { return m_fSrednica; }
    void SetSrednica(float fValue);
    // The current radius in world units: the radius of every range test.
    float Range() const { return m_fPromien; }
    bool ReadyToShoot() const { return m_bReadyToShoot; }
    void SetReadyToShoot(bool b) { m_bReadyToShoot = b; }
    // The disc's renderer is enabled (shown or fading).
    bool IsSelected() const;
    // true: fade in and hold; false: fade out.
    void SetVisible(bool bVisible);
    // The centre of every range test.
    engine::Vector3 Position() const;
    float DestSrednica() const { return m_fDestSrednica; }
    // The radius the disc is heading to (the current one when no change runs).
    float DestRange() const;
    bool IsResizing() const { return m_fDeltaSrednica != 0.0f; }
    FadeInOutTowerRange* COFadeInOut() const;

    // Shows the disc for the fade component's timed hold, then it fades out by itself.
    void FadeInOut();
    // Sets the diameter at once (no change runs afterwards).
    void InitRange(float fRange);
    void InitMesh() {}
    // Switches the fade (out when shown or fading in, otherwise in and hold).
    void OnClick();
    // The fade switches to its after-drop times.
    void EvOnDropTower();
    // Every monster of any colour within the radius, sorted furthest along first.
    void GetMonstersInRange(std::vector<MonsterManager::CMonsterDistPair>& array) const;
    void ClearTargets() { m_vMonstersInRng.clear(); }
    void RemoveNullGameObj();

    // The trigger and resize step.
    void LogicLateUpdate();

private:
    void UpdateRange();
    void MeasureRadius();

    float m_fSrednica = 1.0f;
    float m_fPromien = 1.0f;
    float m_fDestSrednica = 1.0f;
    float m_fDeltaSrednica = 0.0f;
    float m_fScaleTimer = 0.0f;
    bool m_bReadyToShoot = false;
    engine::Handle<Tower> m_COTower;
    engine::Handle<FadeInOutTowerRange> m_COFadeInOut;
    engine::Transform* m_COTransform = nullptr;
    std::vector<engine::Handle<Monster>> m_vMonstersInRng;
    // The disc's world position and the transform version it was worked out at (0: not yet).
    mutable engine::Vector3 m_vPosition;
    mutable uint64_t m_uPositionVersion = 0;
};

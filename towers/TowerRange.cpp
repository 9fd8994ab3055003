/*
 * Holds the reach of a tower as a scaled disc and makes the tower shoot when a monster is inside
 * it. The disc's scale is the diameter m_fSrednica; the radius m_fPromien is measured from the
 * result and used for the range tests. InitRange sets the size at once, while SetSrednica only
 * sets a target that LogicLateUpdate approaches step by step. Showing and hiding is left to the
 * FadeInOutTowerRange on the same object. Awake must come first, as it fills the transform and the
 * handles the rest relies on.
 */
#include "towers/TowerRange.h"

#include <algorithm>
#include <cmath>

#include "effects/FadeInOutTowerRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

namespace {
// A disc of diameter 1 at scale 1 spans half a unit on either side.
constexpr float kRadiusPerDiameter = 0.5f;
} // namespace

void TowerRange::Awake() {
    m_COTransform = transform();
    // Only the direct parent is searched; without a Tower there the disc still resizes but never
    // shoots.
    if (engine::Transform* parent = transform()->parent()) m_COTower = parent->gameObject()->GetComponent<Tower>();
    m_COFadeInOut = GetComponent<FadeInOutTowerRange>();
    if (!m_COFadeInOut)
        engine::Log::Error("TowerRange: no FadeInOutTowerRange on " + gameObject()->Path() + "; the disc never shows",
                           gameObject());
    // Has to follow the lookup of the fade component, whose mesh renderer is the one measured.
    MeasureRadius();
    LogicManager::EventLogicLateUpdate += engine::Callback<>(this, &TowerRange::LogicLateUpdate);
}

void TowerRange::OnDestroy() {
    // The event is static and can outlive the disc, so the callback has to come off.
    LogicManager::EventLogicLateUpdate -= engine::Callback<>(this, &TowerRange::LogicLateUpdate);
}

void TowerRange::SetSrednica(float fValue) {
    // Repeating the current target must not restart the timer, or the resize would never end.
    if (fValue == m_fDestSrednica) return;
    m_fScaleTimer = TIME_SCALE_RANGE;
    m_fDestSrednica = fValue;
    // The rate in diameter per second, from the size reached so far: a new target in mid-resize
    // continues from there and takes the full TIME_SCALE_RANGE again.
    m_fDeltaSrednica = (fValue - m_fSrednica) / TIME_SCALE_RANGE;
}

FadeInOutTowerRange* TowerRange::COFadeInOut() const { return m_COFadeInOut.Get(); }

// The radius once the resize is done, from the ratio of the diameters: radius 2 at diameter 4 with
// target 6 gives 2 * 6 / 4 = 3. At rest the measured radius is already final, and a diameter of 0
// can't be divided by.
float TowerRange::DestRange() const {
    if (m_fDeltaSrednica == 0.0f || m_fSrednica == 0.0f) return m_fPromien;
    return m_fPromien * m_fDestSrednica / m_fSrednica;
}

// Goes by the renderer, so the disc counts as selected for as long as the fade leaves its mesh
// enabled.
bool TowerRange::IsSelected() const {
    const FadeInOutTowerRange* fade = m_COFadeInOut.Get();
    const engine::MeshRenderer* r = fade ? fade->_COMeshReneder.Get() : nullptr;
    return r && r->enabled();
}

void TowerRange::SetVisible(bool bVisible) {
    FadeInOutTowerRange* fade = m_COFadeInOut.Get();
    if (!fade) return;
    if (bVisible) fade->FadeIn();
    else fade->FadeOut();
}

engine::Vector3 TowerRange::Position() const {
    // A disc stands still while its tower does: the world position is worked out again only after
    // the disc or one of its parents moved.
    const engine::Transform* t = transform();
    if (t->version() != m_uPositionVersion) {
        m_vPosition = t->position();
        m_uPositionVersion = t->version();
    }
    return m_vPosition;
}

void TowerRange::FadeInOut() {
    if (FadeInOutTowerRange* fade = m_COFadeInOut.Get()) fade->FadeIn(fade->_TimeActive);
}

void TowerRange::InitRange(float fRange) {
    m_fSrednica = fRange;
    m_COTransform->SetLocalScale(engine::Vector3(fRange, fRange, fRange));
    // Measured after the scale is set, since the radius is read from the scaled disc.
    MeasureRadius();
    m_fDestSrednica = fRange;
    // A zero rate also cancels a resize still under way.
    m_fDeltaSrednica = 0.0f;
}

void TowerRange::OnClick() {
    if (FadeInOutTowerRange* fade = m_COFadeInOut.Get()) fade->SwitchState();
}

void TowerRange::EvOnDropTower() {
    if (FadeInOutTowerRange* fade = m_COFadeInOut.Get()) fade->EvOnTowerPlace();
}

void TowerRange::GetMonstersInRange(std::vector<MonsterManager::CMonsterDistPair>& array) const {
    if (const MonsterManager* monsters = MonsterManager::instance.Get())
        monsters->GetMonstersInRangeSorted(array, Position(), m_fPromien);
    else array.clear();
}

void TowerRange::RemoveNullGameObj() {
    // Runs from the back, so an erase moves only entries that were already checked and none is
    // skipped.
    for (size_t i = m_vMonstersInRng.size(); i-- > 0;)
        if (!m_vMonstersInRng[i].IsAlive()) m_vMonstersInRng.erase(m_vMonstersInRng.begin() + static_cast<long>(i));
}

void TowerRange::LogicLateUpdate() {
    // Neither a shot to look for nor a resize to step (most discs, most steps): nothing to do.
    if (!m_bReadyToShoot && m_fDeltaSrednica == 0.0f) return;
    // Outside MODE_NORMAL both shooting and resizing stand still, and a resize goes on later with
    // the time it had left.
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    Tower* tower = m_COTower.Get();
    // The event also reaches a disabled disc, so its state is checked here; the resize below runs
    // regardless.
    if (isActiveAndEnabled() && m_bReadyToShoot && tower && tower->CanShoot()) {
        const MonsterManager* monsters = MonsterManager::instance.Get();
        if (monsters && monsters->IstMonsterInRange(Position(), m_fPromien, tower)) tower->Shoot();
    }
    // Comes after the shot, so this step's range test used the radius of the step before.
    UpdateRange();
}

void TowerRange::UpdateRange() {
    if (m_fDeltaSrednica == 0.0f) return;
    const float dt = engine::Time::deltaTime();
    m_fScaleTimer -= dt;
    if (m_fScaleTimer <= 0.0f) {
        // The last step takes the target itself, so rounding and a long frame leave no error in
        // the final size.
        m_fSrednica = m_fDestSrednica;
        m_fScaleTimer = 0.0f;
        m_fDeltaSrednica = 0.0f;
    } else {
        m_fSrednica += m_fDeltaSrednica * dt;
    }
    m_COTransform->SetLocalScale(engine::Vector3(m_fSrednica, m_fSrednica, m_fSrednica));
    MeasureRadius();
}

// The radius is stored, not worked out on demand, so a change of scale must be followed by a call
// here. With a mesh it is half the width of the bounds; without one, a total scale of 6 gives 6 *
// 0.5 = 3, and fabs keeps it positive under a mirrored parent.
void TowerRange::MeasureRadius() {
    const FadeInOutTowerRange* fade = m_COFadeInOut.Get();
    const engine::MeshRenderer* r = fade ? fade->_COMeshReneder.Get() : GetComponent<engine::MeshRenderer>();
    if (r && r->drawMesh()) {
        m_fPromien = r->bounds().extents.x;
        return;
    }
    // No disc mesh (a template error reported at wake): the radius of a unit disc at this scale.
    m_fPromien = std::fabs(transform()->lossyScale().x) * kRadiusPerDiameter;
}

/*
 * Fades an indicator in and out by asking each frame whether the tower has a monster in range.
 * Start ties it to the tower, and Update then moves it from HIDE through FADE_IN to ACTIVE and
 * back through FADE_OUT. m_fBlend is the alpha, kept between 0 and 1, and ApplyAlpha is the one
 * step that writes it to the material. Renderer and flipbook run in every state but HIDE.
 */
#include "towers/TowerRBIndicator.h"

#include "effects/MoveOffsetAnim.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/MonsterManager.h"
#include "towers/Tower.h"
#include "towers/TowerRange.h"

void TowerRBIndicator::Describe(engine::TypeBuilder& b) {
    b.Field("_ParentTower", &TowerRBIndicator::_ParentTower);
    b.Field("_BlendSpeed", &TowerRBIndicator::_BlendSpeed);
}

void TowerRBIndicator::Awake() {
    m_CORenderer = GetComponent<engine::MeshRenderer>();
    // Off from the start, so nothing shows before the first monster comes in range.
    if (engine::MeshRenderer* r = m_CORenderer.Get()) r->SetEnabled(false);
    m_COAnim = GetComponent<MoveOffsetAnim>();
    m_COTransform = transform();
}

void TowerRBIndicator::Start() {
    Tower* tower = _ParentTower.Get();
    if (!tower) return;
    tower->_DelegateTowerUpgrade += engine::Callback<>(this, &TowerRBIndicator::EvTowerUpgrade);
    // Called once by hand, since the delegate reports only later upgrades.
    EvTowerUpgrade();
    if (engine::MeshRenderer* r = m_CORenderer.Get()) {
        m_COMaterial = r->material();
        // The material's own colour is kept as the base; fading changes its alpha alone.
        m_COCOlor = m_COMaterial->color();
    }
    m_fBlend = 0.0f;
    ApplyAlpha();
    ShowFlipbook(false);
    if (TowerRange* disc = tower->COTowerRange()) m_COTransformTowerRange = disc->transform();
}

void TowerRBIndicator::OnDestroy() {
    if (Tower* tower = _ParentTower.Get())
        tower->_DelegateTowerUpgrade -= engine::Callback<>(this, &TowerRBIndicator::EvTowerUpgrade);
}

void TowerRBIndicator::EvTowerUpgrade() {
    // This is a fixed world position, so it has to be set again when an upgrade changes the weapon
    // offset.
    if (Tower* tower = _ParentTower.Get())
        m_COTransform->SetPosition(tower->transform()->position() + tower->WeaponOffset());
}

void TowerRBIndicator::ApplyAlpha() {
    if (!m_COMaterial) return;
    m_COCOlor.a = m_fBlend;
    m_COMaterial->SetColor(m_COCOlor);
}

void TowerRBIndicator::ShowFlipbook(bool bShow) {
    if (MoveOffsetAnim* anim = m_COAnim.Get()) anim->SetEnabled(bShow);
}

void TowerRBIndicator::Update() {
    Tower* tower = _ParentTower.Get();
    if (!tower || !tower->IsActive()) return;
    const engine::Transform* disc = m_COTransformTowerRange.Get();
    const MonsterManager* monsters = MonsterManager::instance.Get();
    // Without a disc or a monster manager this counts as out of range, so a showing indicator
    // fades out.
    const bool inRange = disc && monsters && monsters->IstMonsterInRange(disc->position(), tower->Range(), tower);
    // At speed 2, a frame of 0.1 s changes alpha by 0.2, so a full fade takes 0.5 s.
    const float step = _BlendSpeed * engine::Time::deltaTime();
    switch (m_eState) {
    case HIDE:
        if (!inRange) return;
        if (engine::MeshRenderer* r = m_CORenderer.Get()) r->SetEnabled(true);
        ShowFlipbook(true);
        // Alpha is still 0 here; the first step of the fade comes next frame.
        m_eState = FADE_IN;
        return;
    case FADE_IN:
        if (!inRange) {
            // The fade turns round from the alpha it has reached: at 0.6 it goes down from 0.6,
            // without a jump.
            m_eState = FADE_OUT;
            return;
        }
        m_fBlend += step;
        if (m_fBlend >= 1.0f) {
            m_fBlend = 1.0f;
            m_eState = ACTIVE;
        }
        ApplyAlpha();
        return;
    case ACTIVE:
        if (!inRange) m_eState = FADE_OUT;
        return;
    case FADE_OUT:
        if (inRange) {
            m_eState = FADE_IN;
            return;
        }
        m_fBlend -= step;
        if (m_fBlend <= 0.0f) {
            m_fBlend = 0.0f;
            m_eState = HIDE;
            // Switched off only once alpha is 0, so the indicator never vanishes half faded.
            if (engine::MeshRenderer* r = m_CORenderer.Get()) r->SetEnabled(false);
            ShowFlipbook(false);
        }
        ApplyAlpha();
        return;
    }
}

#include "gui/GuiButtonBrainTower.h"

#include "effects/ScaleShake.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "gui/GUIMenuTowerBrain.h"
#include "stage/GameStatus.h"
#include "towers/TowerBrain.h"

void GuiButtonBrainTower::Describe(engine::TypeBuilder& b) {
    b.Field("AvailableTower", &GuiButtonBrainTower::AvailableTower);
    b.Field("OffsetDelta", &GuiButtonBrainTower::OffsetDelta);
    b.Message("EvClick", &GuiButtonBrainTower::EvClick);
}

void GuiButtonBrainTower::InitButton() {
    TowerBrain* brain = TowerBrain::instance.Get();
    const TowerBrain::ResearchData* entry = brain ? brain->GetTowerResearchData(AvailableTower) : nullptr;
    m_fTowerCost = entry ? entry->_ResearchCost : 0.0f;
}

void GuiButtonBrainTower::EvClick() {
    GameStatus* status = GameStatus::instance.Get();
    TowerBrain* brain = TowerBrain::instance.Get();
    const ScaleShake* scaler = m_COScaleShake.Get();
    if (m_bWasPressed || !status || !brain) return;
    if (status->m_PrivateData.m_fCurrentMoney < m_fTowerCost) return;
    if (scaler && scaler->State() != ScaleShake::eHEAD_STATE::HEAD_STATE_SHOW) return;
    if (!brain->GetTowerResearchData(AvailableTower)) return;
    status->m_PrivateData.m_fCurrentMoney -= m_fTowerCost;
    m_bWasPressed = true;
    brain->EvButtonBrainTowerClick(this);
    if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->HideMenu();
}

void GuiButtonBrainTower::Awake() {
    m_COScaleShake = gameObject()->GetComponentInChildren<ScaleShake>(true);
    if (ScaleShake* scaler = m_COScaleShake.Get())
        scaler->EventEndHiding += engine::Callback<>(this, &GuiButtonBrainTower::EventEndHiding);
    if (engine::Transform* off = transform()->Find("Tower-off")) m_GONotActive = off->gameObject();
    if (engine::Transform* price = transform()->Find("Price")) m_GOPrice = price->gameObject();
}

void GuiButtonBrainTower::OnDestroy() {
    if (ScaleShake* scaler = m_COScaleShake.Get())
        scaler->EventEndHiding -= engine::Callback<>(this, &GuiButtonBrainTower::EventEndHiding);
}

void GuiButtonBrainTower::onClickTower() {
    if (ScaleShake* scaler = m_COScaleShake.Get()) scaler->StartShowing();
}

void GuiButtonBrainTower::onUnselectTower() {
    if (ScaleShake* scaler = m_COScaleShake.Get()) scaler->StartHiding();
    else EventEndHiding();
}

void GuiButtonBrainTower::EventEndHiding() { gameObject()->SetActive(false); }

#include "gui/GUIMenuTowerBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "gui/GuiButtonBrainTower.h"

void GUIMenuTowerBrain::Describe(engine::TypeBuilder& b) {
    b.Field("_ThinkingIcon", &GUIMenuTowerBrain::_ThinkingIcon);
}

void GUIMenuTowerBrain::Awake() {
    if (instance && instance.Get() != this) engine::Log::Error(kSecondMenuError, gameObject());
    instance = this;
}

void GUIMenuTowerBrain::ShowMenu() {
    if (m_bIsVisible) return;
    m_bIsVisible = true;
    for (const engine::Handle<GuiButtonBrainTower>& h : m_vActiveTowers) {
        GuiButtonBrainTower* button = h.Get();
        if (!button || button->WasPressed()) continue;
        button->gameObject()->SetActive(true);
        if (engine::GameObject* price = button->GOPrice()) price->SetActive(true);
        if (engine::GameObject* off = button->GONotActive()) off->SetActive(true);
        button->onClickTower();
    }
}

void GUIMenuTowerBrain::HideMenu() {
    if (!m_bIsVisible) return;
    m_bIsVisible = false;
    for (const engine::Handle<GuiButtonBrainTower>& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get()) button->onUnselectTower();
}

void GUIMenuTowerBrain::ShowResearchTower(GuiButtonBrainTower* coButton) {
    if (!coButton) return;
    if (engine::GameObject* icon = _ThinkingIcon.Get()) {
        icon->SetActive(true);
        icon->transform()->SetParent(coButton->transform(), false);
    }
    coButton->onClickTower();
}

void GUIMenuTowerBrain::UnparentThinkingIcon() {
    if (engine::GameObject* icon = _ThinkingIcon.Get()) icon->transform()->SetParent(transform(), true);
}

void GUIMenuTowerBrain::SetParentThinkingIcon(engine::GameObject* goParent) {
    if (engine::GameObject* icon = _ThinkingIcon.Get(); icon && goParent)
        icon->transform()->SetParent(goParent->transform(), true);
}

GuiButtonBrainTower* GUIMenuTowerBrain::GetButton(const std::string& strName) const {
    for (const engine::Handle<GuiButtonBrainTower>& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get(); button && button->gameObject()->name() == strName) return button;
    return nullptr;
}

void GUIMenuTowerBrain::AddButton(GuiButtonBrainTower* coButton) {
    if (coButton) m_vActiveTowers.emplace_back(coButton);
}

#include "gui/GUICamera.h"

#include "foundation/ManagerInstance.h"
#include "stage/Level.h"

void GUICamera::Awake() {
    ManagerInstance::Register(instance, this);
    Level::EventGameRestart += engine::Callback<>(this, &GUICamera::HideEndGameMenu);
}

void GUICamera::OnDestroy() { Level::EventGameRestart -= engine::Callback<>(this, &GUICamera::HideEndGameMenu); }

std::shared_ptr<engine::Template> GUICamera::GetTowerPrefab(const std::string& strTowerName) const {
    for (const auto& t : m_vTowerPrefabs)
        if (t && t->name() == strTowerName) return t;
    return nullptr;
}

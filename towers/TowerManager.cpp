#include "towers/TowerManager.h"

#include "foundation/ManagerInstance.h"

void TowerManager::Awake() { ManagerInstance::Register(instance, this); }

void TowerManager::Start() { m_bStartFinished = true; }

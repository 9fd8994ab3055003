#include "towers/TowerPlaceManager.h"

#include "foundation/ManagerInstance.h"

void TowerPlaceManager::Awake() { ManagerInstance::Register(instance, this); }

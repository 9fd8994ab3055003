#include "gui/GUIMenuTowerSelect.h"

#include "foundation/ManagerInstance.h"

void GUIMenuTowerSelect::Awake() { ManagerInstance::Register(instance, this); }

#include "foundation/SoundManager.h"

#include "foundation/ManagerInstance.h"

void SoundManager::Awake() { ManagerInstance::Register(instance, this); }

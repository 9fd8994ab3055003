#include "monsters/MonsterManager.h"

#include "foundation/ManagerInstance.h"

void MonsterManager::Awake() { ManagerInstance::Register(instance, this); }

void MonsterManager::Start() { m_bStartFinished = true; }

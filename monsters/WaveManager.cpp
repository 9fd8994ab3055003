#include "monsters/WaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/ManagerInstance.h"

void WaveManager::Awake() {
    ManagerInstance::Register(instance, this);
    m_nNumWaves = transform()->childCount();
}

void WaveManager::Start() { m_bStartFinished = true; }

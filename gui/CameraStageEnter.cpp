#include "gui/CameraStageEnter.h"

#include "monsters/WaveManager.h"

void CameraStageEnter::Enable(bool bEnable) {
    if (m_bCalled) return;
    m_bCalled = true;
    if (!bEnable) return;
    if (WaveManager* waves = WaveManager::instance.Get()) waves->ActivateWave();
}

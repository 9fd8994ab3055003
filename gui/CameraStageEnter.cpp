#include "gui/CameraStageEnter.h"

#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

void CameraStageEnter::Enable(bool bEnable) {
    if (m_bCalled) return;
    m_bCalled = true;
    if (!bEnable) {
        // The camera stands at its end: coins and gems need the bounds of what it shows.
        if (Level* level = Level::instance.Get()) level->EvCameraZoomOutEnded();
        return;
    }
    // A fly-in of no duration ends where it starts.
    if (GameStatus* status = GameStatus::instance.Get()) status->EvCameraZoomOutEnd();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->ActivateWave();
}

/*
 * Runs a talk that holds wave 0 until a tower is dropped. The end of the camera's zoom-out locks
 * the tower menu and starts it, each message end then moves m_nInitTutPage on, and the drop
 * releases the wave. Pages and release are independent: reading to the end does not let the wave
 * go.
 */
#include "powerups/TutorialGeneral.h"

#include "engine/core/ComponentType.h"
#include "gui/GUIMenuTowerSelect.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"

void TutorialGeneral::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_TutorialData", &TutorialGeneral::_TutorialData);
}

void TutorialGeneral::Subscribe() {
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &TutorialGeneral::EvCameraZoomOutEnded);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialGeneral::EvMessageEndShow);
    GameStatus::EventTowerDropped += engine::Callback<Tower*>(this, &TutorialGeneral::EvTowerDropped);
}

void TutorialGeneral::Unsubscribe() {
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &TutorialGeneral::EvCameraZoomOutEnded);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialGeneral::EvMessageEndShow);
    GameStatus::EventTowerDropped -= engine::Callback<Tower*>(this, &TutorialGeneral::EvTowerDropped);
}

// Shows page 0 without touching m_nInitTutPage, so a caller that starts the talk again must set
// the index to 0 first, as RestartStage does.
void TutorialGeneral::Begin() {
    HoldWave(0, true);
    ShowPage(Page(Record(_TutorialData, 0), 0), DialogGeneral::MESSAGE);
}

void TutorialGeneral::EvCameraZoomOutEnded() {
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->SetLocked(true);
    Begin();
}

// The index keeps growing past the last page, so message ends after the talk show nothing.
void TutorialGeneral::EvMessageEndShow() {
    ++m_nInitTutPage;
    const TutorialData* record = Record(_TutorialData, 0);
    if (m_nInitTutPage < PageCount(record)) ShowPage(Page(record, m_nInitTutPage), DialogGeneral::MESSAGE);
}

void TutorialGeneral::EvTowerDropped(Tower* /*coTower*/) {
    const WaveManager* waves = WaveManager::instance.Get();
    if (!m_bWaitForTowerDrop || !waves || waves->CurrWaveIndex() != 0) return;
    if (const TutorialData* record = Record(_TutorialData, 0))
        SwapPage(record->_ToDoSuccess, DialogGeneral::TASK_COMPLETED);
    // Released even when record 0 is missing; otherwise the wave would stay held.
    HoldWave(0, false);
    m_bWaitForTowerDrop = false;
}

void TutorialGeneral::RestartStage() {
    m_nInitTutPage = 0;
    m_bWaitForTowerDrop = true;
    Begin();
}

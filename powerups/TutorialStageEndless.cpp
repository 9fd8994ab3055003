/*
 * Holds a wave while its group of messages is read. A single index, m_nInitTutPage, walks the
 * entries: a wave that starts entering is compared with the current entry, and message ends
 * advance the index until the wave number changes, which releases the wave.
 */
#include "powerups/TutorialStageEndless.h"

#include "engine/core/ComponentType.h"
#include "gui/GUICamera.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"

// This nested record hides the TutorialData with pages that the other scripts use.
void TutorialStageEndless::TutorialData::DescribeRecord(engine::RecordBuilder<TutorialData>& b) {
    b.Field("_WaveIndex", &TutorialData::_WaveIndex);
    b.Field("_Message", &TutorialData::_Message);
}

void TutorialStageEndless::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_TutorialData", &TutorialStageEndless::_TutorialData);
}

void TutorialStageEndless::Subscribe() {
    GameStatus::EventWaveStartedEntering += engine::Callback<Wave*>(this, &TutorialStageEndless::EvWaveStartedEntering);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialStageEndless::EvMessageEndShow);
}

void TutorialStageEndless::Unsubscribe() {
    GameStatus::EventWaveStartedEntering -= engine::Callback<Wave*>(this, &TutorialStageEndless::EvWaveStartedEntering);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialStageEndless::EvMessageEndShow);
}

void TutorialStageEndless::EvWaveStartedEntering(Wave* coWave) {
    const TutorialData* entry = Record(_TutorialData, static_cast<size_t>(m_nInitTutPage));
    if (!coWave || !entry || entry->_WaveIndex != coWave->WaveID()) return;
    ShowPage(entry->_Message, DialogGeneral::MESSAGE);
    HoldWave(coWave->WaveID(), true);
}

// With entries for waves 0, 0 and 5, the first end shows entry 1 and keeps wave 0 held; the second
// moves to entry 2 and releases wave 0, whose successor message waits for wave 5.
void TutorialStageEndless::EvMessageEndShow() {
    const TutorialData* entry = Record(_TutorialData, static_cast<size_t>(m_nInitTutPage));
    if (!entry) return;
    const TutorialData* next = Record(_TutorialData, static_cast<size_t>(m_nInitTutPage) + 1);
    ++m_nInitTutPage;
    if (next && next->_WaveIndex == entry->_WaveIndex) {
        ShowPage(next->_Message, DialogGeneral::MESSAGE);
        return;
    }
    // Uses the finished entry's wave, since the index already points at the next group or past the
    // end.
    HoldWave(entry->_WaveIndex, false);
}

void TutorialStageEndless::RestartStage() {
    m_nInitTutPage = 0;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->HideDialogGeneral();
}

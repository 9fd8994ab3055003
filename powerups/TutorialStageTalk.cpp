/*
 * Holds wave 0 while record 0's pages are read. Activation of the wave shows page 0 and holds it;
 * message ends step through the pages, and the last one releases the wave and counts the talk.
 */
#include "powerups/TutorialStageTalk.h"

#include "engine/core/ComponentType.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"

void TutorialStageTalk::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_TutorialData", &TutorialStageTalk::_TutorialData);
}

void TutorialStageTalk::Subscribe() {
    GameStatus::EventWaveActivated += engine::Callback<Wave*>(this, &TutorialStageTalk::EvWaveActivated);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialStageTalk::EvMessageEndShow);
}

void TutorialStageTalk::Unsubscribe() {
    GameStatus::EventWaveActivated -= engine::Callback<Wave*>(this, &TutorialStageTalk::EvWaveActivated);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialStageTalk::EvMessageEndShow);
}

void TutorialStageTalk::EvWaveActivated(Wave* coWave) {
    // Counts 0, 1 and 2 pass, giving three talks; after that wave 0 is neither held nor talked
    // over.
    if (!coWave || coWave->WaveID() != 0 || m_nNumShowedTutorial > kMaxShows) return;
    ShowPage(Page(Record(_TutorialData, 0), 0), DialogGeneral::MESSAGE);
    HoldWave(0, true);
}

void TutorialStageTalk::EvMessageEndShow() {
    ++m_nInitTutPage;
    const TutorialData* record = Record(_TutorialData, 0);
    if (m_nInitTutPage < PageCount(record)) {
        ShowPage(Page(record, m_nInitTutPage), DialogGeneral::MESSAGE);
        return;
    }
    // Reached only when no page is left, so the wave stays held between pages.
    HoldWave(0, false);
    ++m_nNumShowedTutorial;
}

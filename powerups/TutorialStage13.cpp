/*
 * Shows record 0's pages when an earthquake is caught. The catch shows page 0, and each message
 * end shows the next page or, after the last, counts one finished talk. The record's m_bDone
 * allows one talk per run, while the count limits them across restarts.
 */
#include "powerups/TutorialStage13.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpManager.h"

void TutorialStage13::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_TutorialData", &TutorialStage13::_TutorialData);
}

void TutorialStage13::Subscribe() {
    PowerUpManager::EventPowerUpCatched +=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialStage13::EvPowerUpCatched);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialStage13::EvMessageEndShow);
}

void TutorialStage13::Unsubscribe() {
    PowerUpManager::EventPowerUpCatched -=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialStage13::EvPowerUpCatched);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialStage13::EvMessageEndShow);
}

void TutorialStage13::EvPowerUpCatched(PowerUpStage::EPowerUp ePowerUp) {
    // The test is "greater than", so counts 0, 1 and 2 pass: with kMaxShows 2 there are three
    // talks.
    if (ePowerUp != PowerUpStage::EARTHQUAKE || m_nNumShowedTutorial > kMaxShows || _TutorialData.empty()) return;
    TutorialData& record = _TutorialData[0];
    if (record.m_bDone) return;
    ShowPage(Page(&record, 0), DialogGeneral::MESSAGE);
    record.m_bDone = true;
}

// With three pages, the first two ends show pages 1 and 2, and the third raises the count.
void TutorialStage13::EvMessageEndShow() {
    ++m_nInitTutPage;
    const TutorialData* record = Record(_TutorialData, 0);
    if (m_nInitTutPage < PageCount(record)) ShowPage(Page(record, m_nInitTutPage), DialogGeneral::MESSAGE);
    else ++m_nNumShowedTutorial;
}

void TutorialStage13::RestartStage() {
    for (TutorialData& record : _TutorialData) {
        record.m_fTimer = 0.0f;
        record.m_bDone = false;
    }
    m_nInitTutPage = 0;
}

/*
 * Matches game events against designer lists of hint records and raises the HUD button with the
 * help page of each matching record. The two wave events share ShowHint, which keeps no memory of
 * what it has shown. A caught power-up marks its records as done, and they stay quiet until
 * RestartStage clears the marks.
 */
#include "powerups/Tutorial.h"

#include "engine/core/ComponentType.h"
#include "gui/GUICamera.h"
#include "monsters/Wave.h"
#include "powerups/DialogTutorial.h"
#include "powerups/PowerUpManager.h"
#include "stage/GameStatus.h"

void Tutorial::TutorialWaveData::DescribeRecord(engine::RecordBuilder<TutorialWaveData>& b) {
    b.Field("_HelpID", &TutorialWaveData::_HelpID);
    b.Field("_WaveIndex", &TutorialWaveData::_WaveIndex);
}

// m_bDone is not registered here: it is run-time state, set by EvPowerUpCatched and cleared by
// RestartStage.
void Tutorial::TutorialPowerUpData::DescribeRecord(engine::RecordBuilder<TutorialPowerUpData>& b) {
    b.Field("_HelpID", &TutorialPowerUpData::_HelpID);
    b.Field("_PowerUpID", &TutorialPowerUpData::_PowerUpID);
}

void Tutorial::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_TutorialWaveActivated", &Tutorial::_TutorialWaveActivated);
    b.Field("_TutorialWaveEmitting", &Tutorial::_TutorialWaveEmitting);
    b.Field("_TutorialCatchPowerup", &Tutorial::_TutorialCatchPowerup);
}

void Tutorial::Subscribe() {
    GameStatus::EventWaveActivated += engine::Callback<Wave*>(this, &Tutorial::EvWaveActivated);
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>(this, &Tutorial::EvWaveStartedEmiting);
    PowerUpManager::EventPowerUpCatched += engine::Callback<PowerUpStage::EPowerUp>(this, &Tutorial::EvPowerUpCatched);
    DialogTutorial::EventBtnOkPressed += engine::Callback<>(this, &Tutorial::EvBtnOkPressed);
}

// Mirrors Subscribe pair by pair. The callbacks are bound to this object, so an event added there
// needs its removal here.
void Tutorial::Unsubscribe() {
    GameStatus::EventWaveActivated -= engine::Callback<Wave*>(this, &Tutorial::EvWaveActivated);
    Wave::EventWaveStartedEmiting -= engine::Callback<Wave*>(this, &Tutorial::EvWaveStartedEmiting);
    PowerUpManager::EventPowerUpCatched -= engine::Callback<PowerUpStage::EPowerUp>(this, &Tutorial::EvPowerUpCatched);
    DialogTutorial::EventBtnOkPressed -= engine::Callback<>(this, &Tutorial::EvBtnOkPressed);
}

void Tutorial::ShowHint(const std::vector<TutorialWaveData>& hints, const Wave* coWave) {
    GUICamera* gui = GUICamera::instance.Get();
    if (!gui || !coWave) return;
    // The loop does not stop at a match: two records with the same _WaveIndex both call
    // ShowButtonNewEnemy, in list order.
    for (const TutorialWaveData& h : hints)
        if (h._WaveIndex == coWave->WaveID()) gui->ShowButtonNewEnemy(true, h._HelpID);
}

void Tutorial::EvWaveActivated(Wave* coWave) { ShowHint(_TutorialWaveActivated, coWave); }

void Tutorial::EvWaveStartedEmiting(Wave* coWave) { ShowHint(_TutorialWaveEmitting, coWave); }

void Tutorial::EvPowerUpCatched(PowerUpStage::EPowerUp ePowerUp) {
    GUICamera* gui = GUICamera::instance.Get();
    for (TutorialPowerUpData& p : _TutorialCatchPowerup) {
        if (p._PowerUpID != ePowerUp || p.m_bDone) continue;
        if (gui) gui->ShowButtonNewEnemy(true, p._HelpID);
        // Marked even when there was no GUI to show the hint, so a catch at such a moment still
        // uses the record up.
        p.m_bDone = true;
    }
}

void Tutorial::RestartStage() {
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowButtonNewEnemy(false, MenuHelp::HELP_UNLOCK_NOTHING);
    for (TutorialPowerUpData& p : _TutorialCatchPowerup) p.m_bDone = false;
}

/*
 * Offers the next wave by locking and unlocking itself as wave events arrive. The camera event
 * records whether this is a bonus stage, and the wave handlers consult that flag, so it has to
 * come before the first wave is activated for the button to stay locked there. Awake subscribes to
 * static events and OnDestroy must remove the same set.
 */
#include "gui/GUIButtonPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "gui/GUIButtonPause.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

void GUIButtonPlay::Describe(engine::TypeBuilder& b) {
    b.Field("_Renderer", &GUIButtonPlay::_Renderer);
    b.Message("EvClick", &GUIButtonPlay::EvClickTouch);
}

void GUIButtonPlay::Awake() {
    m_COAudio = GetComponent<engine::AudioSource>();
    if (!_Renderer) _Renderer = GetComponent<engine::Renderer>();
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveStartedEmiting);
    Wave::EventWaveEndedEmiting += engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveEndedEmiting);
    GameStatus::EventWaveActivated += engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveActivated);
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &GUIButtonPlay::EvCameraZoomOutEnded);
    GUIButtonPause::EventButtonPressed += engine::Callback<>(this, &GUIButtonPlay::EvPausePressed);
    Locked(true);
}

void GUIButtonPlay::OnDestroy() {
    Wave::EventWaveStartedEmiting -= engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveStartedEmiting);
    Wave::EventWaveEndedEmiting -= engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveEndedEmiting);
    GameStatus::EventWaveActivated -= engine::Callback<Wave*>(this, &GUIButtonPlay::EvWaveActivated);
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &GUIButtonPlay::EvCameraZoomOutEnded);
    GUIButtonPause::EventButtonPressed -= engine::Callback<>(this, &GUIButtonPlay::EvPausePressed);
}

void GUIButtonPlay::Locked(bool bLocked) {
    m_bLocked = bLocked;
    // _Renderer can be set by the designer to one outside this object's children, so it is
    // switched on its own and skipped in the loop below.
    if (engine::Renderer* r = _Renderer.Get()) r->SetEnabled(!bLocked);
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
        if (r != _Renderer.Get()) r->SetEnabled(!bLocked);
}

void GUIButtonPlay::EvClick() {
    const Level* level = Level::instance.Get();
    if (m_bLocked || !level || level->StageState() != Level::MODE_NORMAL) return;
    if (WaveManager* waves = WaveManager::instance.Get()) waves->StartEmittingNow();
    // Locks at once, without waiting for the wave's own start event, so a second tap finds the
    // button locked.
    Locked(true);
    if (engine::AudioSource* a = m_COAudio.Get()) a->Play();
}

void GUIButtonPlay::EvCameraZoomOutEnded() {
    const Level* level = Level::instance.Get();
    m_bBonusStage = level && level->IsBonusStage();
}

void GUIButtonPlay::EvWaveActivated(Wave* coWave) {
    // Only the first wave is offered on activation; later ones are offered when the wave before
    // them stops emitting.
    if (coWave && coWave->WaveID() == 0 && !m_bBonusStage) Locked(false);
}

void GUIButtonPlay::EvWaveStartedEmiting(Wave*) {
    if (!m_bBonusStage) Locked(true);
}

void GUIButtonPlay::EvWaveEndedEmiting(Wave* coWave) {
    if (m_bBonusStage || !coWave) return;
    const WaveManager* waves = WaveManager::instance.Get();
    // Wave IDs count from 0: with 10 waves, the end of wave 8 unlocks the button (8 < 9), while
    // the end of wave 9, the last, does not.
    if (waves && coWave->WaveID() < waves->NumWaves() - 1) Locked(false);
}

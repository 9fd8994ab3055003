/*
 * Drives the waves of a stage through one index, m_nCurrWaveIndex. Awake subscribes to the events
 * and Start builds the list; from then on a wave's end of emission moves the index on and
 * activates the next wave. An index equal to the number of waves is valid and means that the last
 * one has emitted. RestartStage and EnableEasyMode work on the list, so they have an effect only
 * after Start. The list holds handles, and a wave that is gone is passed over.
 */
#include "monsters/WaveManager.h"

#include <algorithm>

#include "foundation/ProgressKeys.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/MonsterManager.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"

void WaveManager::Describe(engine::TypeBuilder& b) {
    b.ExecutionOrder(kExecutionOrder);
    b.Field("_StartFromWave", &WaveManager::_StartFromWave);
}

void WaveManager::Awake() {
    ManagerInstance::Register(instance, this);
    const int finished =
        std::clamp(PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kNumFinishedGame, 0), 0, kMaxFinishedGames);
    // With no finished game the factor is 0 * 0.2 - 0.2 = -0.2, with one it is 0, and with three
    // or more it stops at 0.4. The clamp keeps a stored number outside 0 to 3 from going beyond
    // these ends.
    m_fExtraMonstersInWave = static_cast<float>(finished) * kFactorStep - kFactorStep;
    // A first count that includes children without a Wave; Start replaces it with the length of
    // the list.
    m_nNumWaves = transform()->childCount();
    GameStatus::EventWaveStartedEntering += engine::Callback<Wave*>(this, &WaveManager::EvWaveStartedEntering);
    GameStatus::EventWaveDestroid += engine::Callback<Wave*>(this, &WaveManager::EvWaveDestroid);
    Wave::EventWaveEndedEmiting += engine::Callback<Wave*>(this, &WaveManager::EvWaveEndEmiting);
    GameStatus::EventGamePaused += engine::Callback<bool>(this, &WaveManager::EvGamePaused);
}

// Undoes the four subscriptions made in Awake. The events are static and outlive this component,
// so a callback left behind would call into a destroyed object.
void WaveManager::OnDestroy() {
    GameStatus::EventWaveStartedEntering -= engine::Callback<Wave*>(this, &WaveManager::EvWaveStartedEntering);
    GameStatus::EventWaveDestroid -= engine::Callback<Wave*>(this, &WaveManager::EvWaveDestroid);
    Wave::EventWaveEndedEmiting -= engine::Callback<Wave*>(this, &WaveManager::EvWaveEndEmiting);
    GameStatus::EventGamePaused -= engine::Callback<bool>(this, &WaveManager::EvGamePaused);
}

void WaveManager::Start() {
    m_vWaves.clear();
    m_nTotalMonstersToSpawn = 0;
    for (engine::Transform* child : transform()->children()) {
        Wave* wave = child->gameObject()->GetComponent<Wave>();
        if (!wave) {
            engine::Log::Error("WaveManager: the child \"" + child->gameObject()->name() +
                                   "\" has no Wave; it is not a wave of the stage",
                               gameObject());
            continue;
        }
        // The ID is the place in the list, not among the children: if the second of three children
        // has no Wave, the others get 0 and 1. EvWaveDestroid relies on this when it compares an
        // ID with the current index.
        wave->SetWaveID(static_cast<int>(m_vWaves.size()));
        m_vWaves.emplace_back(wave);
        m_nTotalMonstersToSpawn += wave->TotalMonstersToSpawn();
    }
    // Must match the list: with a left-out child still counted, the index would stop short of
    // m_nNumWaves and IsAllWavesEmited would stay false.
    m_nNumWaves = static_cast<int>(m_vWaves.size());
    m_bStartFinished = true;
}

bool WaveManager::StartFinished() const {
    if (!m_bStartFinished) return false;
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (const Wave* wave = h.Get(); wave && !wave->StartFinished()) return false;
    return true;
}

// Accepts an index outside the list, so callers may pass the current index even when it is past
// the last wave. Null also comes back for a listed wave that no longer exists.
Wave* WaveManager::GetWave(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vWaves.size())) return nullptr;
    return m_vWaves[static_cast<size_t>(nIndex)].Get();
}

void WaveManager::ActivateWave() {
    if (m_nCurrWaveIndex >= m_nNumWaves) return;
    Wave* wave = GetWave(m_nCurrWaveIndex);
    if (!wave) return;
    // Counted before the wave and the game status are told, so NumWavesLeft already leaves this
    // wave out when they run.
    m_nNumActivated += 1;
    wave->ActivateWave();
    if (GameStatus* status = GameStatus::instance.Get()) status->EvWaveActivated(wave);
}

// Comparing with the current wave makes a repeated report harmless. If wave 2 is current and
// reports, the index becomes 3; a second report from wave 2 no longer matches and is dropped. The
// index moves first because ActivateWave reads it, and after the last wave ActivateWave simply
// returns.
void WaveManager::AdvanceWave(const Wave* from) {
    if (!from || from != GetWave(m_nCurrWaveIndex)) return;
    m_nCurrWaveIndex += 1;
    ActivateWave();
}

void WaveManager::StartEmittingNow() {
    if (Wave* wave = GetWave(m_nCurrWaveIndex)) wave->StartEmittingNow();
}

void WaveManager::WaitEmitingMonsters(int nWaveIndex, bool bWait) {
    Wave* wave = GetWave(nWaveIndex);
    if (!wave) {
        engine::Log::Error("WaveManager: no wave " + std::to_string(nWaveIndex) + " to hold", gameObject());
        return;
    }
    wave->SetEnableWaitingBeforeEmitMonsters(bWait);
}

void WaveManager::RestartStage() {
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (Wave* wave = h.Get()) wave->Restart();
    m_nNumActivated = 0;
    const int numWaves = static_cast<int>(m_vWaves.size());
    // The upper bound is the number of waves, not the last index, so a start value at or beyond
    // the end leaves a stage whose waves all count as emitted. Activating the chosen wave is left
    // to a separate ActivateWave call.
    m_nCurrWaveIndex = std::clamp(_StartFromWave, 0, numWaves);
    if (m_nCurrWaveIndex != _StartFromWave)
        engine::Log::Error("WaveManager: _StartFromWave " + std::to_string(_StartFromWave) +
                               " is not a wave of the stage; wave " + std::to_string(m_nCurrWaveIndex) + " is used",
                           gameObject());
    GameStatus* status = GameStatus::instance.Get();
    const int skipped = m_nCurrWaveIndex;
    // A start at wave 2 pays the destroy money of waves 0 and 1, as if the player had beaten them.
    for (int i = 0; i < skipped; ++i)
        if (const Wave* wave = GetWave(i); wave && status) status->AddMoney(static_cast<float>(wave->WaveDestroyMoney));
}

void WaveManager::EnableEasyMode(float fPercentExtraMonters) {
    // Stored before the recount, so a wave that asks for the factor while recounting gets the new
    // value.
    m_fExtraMonstersInWave = fPercentExtraMonters;
    m_nTotalMonstersToSpawn = 0;
    for (const engine::Handle<Wave>& h : m_vWaves) {
        if (Wave* wave = h.Get()) {
            wave->InitNumMonsterInWaves();
            m_nTotalMonstersToSpawn += wave->TotalMonstersToSpawn();
        }
    }
}

void WaveManager::EvEndGame() {
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (Wave* wave = h.Get()) wave->EvEndGame();
}

// Adds up the waves on each call, so a recount shows at once and a wave that is gone adds nothing.
int WaveManager::TotalMonstersToSpawn() const {
    int total = 0;
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (const Wave* wave = h.Get()) total += wave->TotalMonstersToSpawn();
    return total;
}

int WaveManager::TotalMonstersReachEnd() const {
    int total = 0;
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (const Wave* wave = h.Get()) total += wave->TotalMonstersReachEnd();
    return total;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void WaveManager::EvWaveStartedEntering(Wave* coWave) {
    (void)coWave;
    // The wave before is found from the current index, not from the event's argument; at index 0
    // there is none to tell.
    if (m_nCurrWaveIndex > 0)
        if (Wave* previous = GetWave(m_nCurrWaveIndex - 1)) previous->EvNextWaveEntering();
}

void WaveManager::EvWaveDestroid(Wave* coWave) {
    if (!coWave || m_nCurrWaveIndex >= m_nNumWaves) return;
    const MonsterManager* monsters = MonsterManager::instance.Get();
    const bool noMonsterActive = !monsters || monsters->NumMonsters() == 0;
    // With wave 3 current, the end of wave 2 sets it off at once, while the end of wave 1 does so
    // only if no monster is active. A missing monster manager counts as no monster active.
    if (coWave->WaveID() == m_nCurrWaveIndex - 1 || noMonsterActive)
        if (Wave* current = GetWave(m_nCurrWaveIndex)) current->StartMovingNow();
}

void WaveManager::EvWaveEndEmiting(Wave* coWave) { AdvanceWave(coWave); }

void WaveManager::EvGamePaused(bool bPaused) {
    for (const engine::Handle<Wave>& h : m_vWaves) {
        Wave* wave = h.Get();
        if (!wave) continue;
        if (bPaused) wave->EvPauseEnabled();
        else wave->EvPauseDisabled();
    }
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void WaveManager::SaveGame() const {
    PlayerPrefsWrapper::SetIntSecure(kKeyCurrentWave, m_nCurrWaveIndex);
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (const Wave* wave = h.Get()) wave->Save();
}

void WaveManager::Load() {
    const int stored = PlayerPrefsWrapper::GetIntSecure(kKeyCurrentWave, 0);
    // Removed as soon as it is read, so a later Load without a new save starts from index 0.
    PlayerPrefsWrapper::DeleteKeySecure(kKeyCurrentWave);
    // The number of waves itself is a legal stored value: it is what SaveGame writes once the last
    // wave has emitted.
    m_nCurrWaveIndex = std::clamp(stored, 0, m_nNumWaves);
    if (m_nCurrWaveIndex != stored)
        engine::Log::Error("WaveManager: the stored current wave " + std::to_string(stored) +
                               " is out of range; wave " + std::to_string(m_nCurrWaveIndex) + " is used",
                           gameObject());
    for (const engine::Handle<Wave>& h : m_vWaves)
        if (Wave* wave = h.Get()) wave->Load();
}

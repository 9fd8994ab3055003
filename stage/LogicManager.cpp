/*
 * Turns frame time into logic steps. Update settles the speed factor first, because both the step
 * length and the number of sub-steps depend on it, then drives monsters and listeners; LateUpdate
 * restarts the stage only after the sub-steps are done.
 */
#include "stage/LogicManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "monsters/MonsterManager.h"
#include "stage/Level.h"

void LogicManager::Describe(engine::TypeBuilder& b) { b.ExecutionOrder(kExecutionOrder); }

void LogicManager::SetSpeedUp(int nSpeedUp) { m_nDestSpeedUp = std::max(kMinSpeedUp, nSpeedUp); }

void LogicManager::ResetClock() {
    m_fDeltaTime = kInitialDeltaTime;
    m_nSpeedUp = 1;
    m_nDestSpeedUp = 1;
    m_bRestartStage = false;
    EventLogicUpdate.Clear();
    EventLogicLateUpdate.Clear();
    EventLogicDraw.Clear();
}

void LogicManager::Raise(const delegateVoid& event) {
    ++m_nRaiseSerial;
    m_bRaising = true;
    event.Invoke();
    m_bRaising = false;
}

void LogicManager::Awake() { m_fDeltaTime = engine::Time::deltaTime(); }

void LogicManager::Update() {
    const float frameTime = engine::Time::deltaTime();
    if (m_nSpeedUp == m_nDestSpeedUp) {
        m_fDeltaTime = frameTime / static_cast<float>(m_nSpeedUp);
    } else {
        // The time scale takes the new factor from the next frame on, so this frame's time still
        // holds the old one.
        engine::Time::SetTimeScale(static_cast<float>(m_nDestSpeedUp));
        // Must divide before the new factor is stored: going from 1 to 2 on a 0.016 s frame gives
        // steps of 0.016 s, and this frame already runs two of them.
        m_fDeltaTime = frameTime / static_cast<float>(m_nSpeedUp);
        m_nSpeedUp = m_nDestSpeedUp;
    }

    MonsterManager* monsters = MonsterManager::instance.Get();
    for (int i = 0; i < m_nSpeedUp; ++i) {
        if (monsters) monsters->UpdateMonsters();
        Raise(EventLogicUpdate);
        Raise(EventLogicLateUpdate);
    }
    if (monsters) monsters->DrawMonsters();
    Raise(EventLogicDraw);
}

void LogicManager::LateUpdate() {
    if (!m_bRestartStage) return;
    // Cleared before the call, so a request made during the restart survives to the next frame.
    m_bRestartStage = false;
    if (Level* level = Level::instance.Get()) level->EvRestartStage();
}

#pragma once
#include "engine/core/Component.h"
#include "stage/Delegate.h"

// One wave of a stage: a carrier that walks in along its path and emits sub-waves of monsters.
// This first form holds only what the game status reads and listens to; the wave work completes it
// behind the same names.
class Wave : public engine::Component {
public:
    using delegateEvWave = Delegate<Wave*>;

    // The carrier arrives at an emit point.
    static inline delegateEvWave EventWaveStartedEmiting;
    // A wave without a boss has emitted its last sub-wave.
    static inline delegateEvWave EventWaveEndedEmiting;
    // The player hurries the entering carrier.
    static inline delegateEvWave EventForcedToEmitt;

    // Share of the wave's monsters that did not reach the path's end, 0..1.
    virtual float PercentKilled() const { return m_fPercentKilled; }
    // Entering time left, seconds, while the carrier enters; 0 otherwise.
    virtual float EnteringTimeToReachEndPath() const { return m_fEnteringTimeToReachEndPath; }

    void SetPercentKilled(float f) { m_fPercentKilled = f; }
    void SetEnteringTimeToReachEndPath(float f) { m_fEnteringTimeToReachEndPath = f; }

private:
    float m_fPercentKilled = 1.0f;
    float m_fEnteringTimeToReachEndPath = 0.0f;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The stage's ordered list of waves. This first form holds only what the stage root and the game
// status call; the wave work completes it. The stage operations are virtual so a test can stand in
// for the manager.
class WaveManager : public engine::Component {
public:
    // The wave manager of the running stage; reads null once it is gone.
    static inline engine::Handle<WaveManager> instance;

    void Awake() override;
    void Start() override;

    // Activates the current wave, if there is one.
    virtual void ActivateWave() {}
    // Puts every wave back for a stage restart.
    virtual void RestartStage() {}
    // Passes the end of the stage to every wave.
    virtual void EvEndGame() {}
    // True once the last wave has ended its emission (or released its boss).
    virtual bool IsAllWavesEmited() const { return m_nCurrWaveIndex >= m_nNumWaves; }

    int NumWaves() const { return m_nNumWaves; }
    bool StartFinished() const { return m_bStartFinished; }

protected:
    int m_nNumWaves = 0;
    int m_nCurrWaveIndex = 0;
    bool m_bStartFinished = false;
};

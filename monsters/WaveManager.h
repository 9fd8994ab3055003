#pragma once
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Wave;

// The one component over a stage's waves: its object's children are the waves, in their order,
// and a wave's WaveID is its index here. It sets the extra-monster factor every sub-wave count is
// scaled by, activates the waves strictly in order, each once per run (the next when the current
// one has emitted its last sub-wave or released its boss), lets a waiting wave set off early once
// the wave before it is destroyed or no monster is active, passes pause, resume and the end of the
// stage on, restarts the waves, and answers how far the stage has got.
//
// The stage operations are virtual so a test can stand in for the manager.
class WaveManager : public engine::Component {
public:
    // Starts after its waves, so their totals are counted when it reads them.
    static constexpr int kExecutionOrder = -10;
    // The extra-monster factor is clamp(finished games, 0, kMaxFinishedGames) * kFactorStep - kFactorStep.
    static constexpr int kMaxFinishedGames = 3;
    static constexpr float kFactorStep = 0.2f;
    static constexpr const char* kKeyCurrentWave = ProgressKeys::kWMCurrentWave;

    // The wave manager of the running stage; reads null once it is gone.
    static inline engine::Handle<WaveManager> instance;

    // ---- designer-set ----
    // The first wave after a stage restart.
    int _StartFromWave = 0;

    static void Describe(engine::TypeBuilder& b);

    // Takes over `instance`, sets the extra-monster factor from the finished games, counts the
    // children and listens to the game status and the waves.
    void Awake() override;
    // Lists the waves (a child without a Wave is reported and left out), numbers them and sums
    // their monsters.
    void Start() override;
    void OnDestroy() override;

    // Activates the current wave, if there is one, and reports it to the game status.
    virtual void ActivateWave();
    // The one road forward: when `from` is the current wave (it ended its emission or released
    // its boss), the next wave becomes current and is activated.
    void AdvanceWave(const Wave* from);
    // The current wave sets off at once (the next-wave button).
    void StartEmittingNow();
    // Holds (true) or releases the emission of the wave at that index.
    void WaitEmitingMonsters(int nWaveIndex, bool bWait);
    // The wave at that index; null when there is none.
    Wave* GetWave(int nIndex) const;
    // Every wave back to its start; the current wave becomes _StartFromWave and the money of the
    // skipped waves is paid.
    virtual void RestartStage();
    // Sets the extra-monster factor and recounts every wave.
    void EnableEasyMode(float fPercentExtraMonters);
    // True once the last wave has ended its emission (or released its boss).
    virtual bool IsAllWavesEmited() const { return m_nCurrWaveIndex >= m_nNumWaves; }
    // Passes the end of the stage to every wave.
    virtual void EvEndGame();
    // The snapshot: the current wave index, then every wave's state.
    void SaveGame() const;
    void Load();

    // ---- handlers ----
    void EvWaveStartedEntering(Wave* coWave);
    void EvWaveDestroid(Wave* coWave);
    void EvWaveEndEmiting(Wave* coWave);
    void EvGamePaused(bool bPaused);

    // ---- properties ----
    int CurrWaveIndex() const { return m_nCurrWaveIndex; }
    int NumWaves() const { return m_nNumWaves; }
    int NumActivated() const { return m_nNumActivated; }
    void SetNumActivated(int n) { m_nNumActivated = n; }
    int NumWavesLeft() const { return static_cast<int>(m_vWaves.size()) - m_nNumActivated; }
    // The manager's start-up and every wave's have finished.
    bool StartFinished() const;
    // Regular monsters of every wave, as the waves count them now.
    int TotalMonstersToSpawn() const;
    int TotalMonstersReachEnd() const;
    float ExtraMonstersInWave() const { return m_fExtraMonstersInWave; }
    // Sets the factor without recounting (the debug console).
    void SetExtraMonstersInWave(float f) { m_fExtraMonstersInWave = f; }

protected:
    int m_nTotalMonstersToSpawn = 0;
    int m_nCurrWaveIndex = 0;
    int m_nNumWaves = 0;
    std::vector<engine::Handle<Wave>> m_vWaves;
    int m_nNumActivated = 0;
    bool m_bStartFinished = false;
    float m_fExtraMonstersInWave = 0.0f;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The register of the towers standing on the stage. This first form holds only what the stage
// root and the game status call; the tower work completes it. The stage operations are virtual so
// a test can stand in for the manager.
class TowerManager : public engine::Component {
public:
    // The tower manager of the running stage; reads null once it is gone.
    static inline engine::Handle<TowerManager> instance;

    void Awake() override;
    void Start() override;

    // Number of towers standing on the stage.
    virtual int NumTowers() const { return 0; }
    // Lets every tower sleep that has no live monster left of a colour it can hit.
    virtual void SetTowersSleep() {}
    // Wakes every sleeping tower that has monsters of its colour again.
    virtual void SetTowersWakeUp() {}
    // The sum of the standing towers' total costs.
    virtual float GetAllTowersValue() const { return 0.0f; }
    // Passes the end of the stage to every tower.
    virtual void EvEndGame() {}
    // Removes every tower for a stage restart.
    virtual void RestartStage() {}

    bool StartFinished() const { return m_bStartFinished; }

protected:
    bool m_bStartFinished = false;
};

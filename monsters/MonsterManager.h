#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The stage's register of live monsters, stepped by the logic clock. This first form holds only
// what the logic clock and the stage root call; the monster work completes it (pool, range
// queries). The stage operations are virtual so a test can stand in for the manager.
class MonsterManager : public engine::Component {
public:
    // The monster manager of the running stage; reads null once it is gone.
    static inline engine::Handle<MonsterManager> instance;

    void Awake() override;
    void Start() override;

    // Every monster's logic step; once per logic sub-step.
    virtual void UpdateMonsters() {}
    // Every active monster's drawing; once per frame after the sub-steps.
    virtual void DrawMonsters() {}
    // Removes every monster for a stage restart.
    virtual void RestartStage() {}
    // Passes the end of the stage to every monster.
    virtual void EvEndGame() {}

    // Active monsters (dying bosses not counted).
    virtual int NumMonsters() const { return 0; }
    // Bosses playing their death animation.
    virtual int NumMonstersDying() const { return 0; }
    bool StartFinished() const { return m_bStartFinished; }

protected:
    bool m_bStartFinished = false;
};

#pragma once
#include "engine/core/Component.h"

// The ring of gems at the end of the monsters' path; each gem is a life. This first form holds only
// what the stage root and the game status call; the stage-economy work completes it. The stage
// operations are virtual so a test can stand in for the ring.
class GemsPool : public engine::Component {
public:
    void Start() override { m_bStartFinished = true; }

    // Rebuilds the ring for a stage restart.
    virtual void Restart() {}
    // The end of the stage.
    virtual void EvEndGame() {}

    bool StartFinished() const { return m_bStartFinished; }

protected:
    bool m_bStartFinished = false;
};

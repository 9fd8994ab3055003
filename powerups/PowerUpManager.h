#pragma once
#include "foundation/TSingleton.h"
#include "powerups/PowerUpStage.h"
#include "foundation/Delegate.h"

// The stage's power-ups. This first form holds only what the stage root and the game status call
// and listen to; the power-up work completes it. The stage operations are virtual so a test can
// stand in for the manager.
class PowerUpManager : public TSingleton<PowerUpManager> {
public:
    using delegateEvPowerUp = Delegate<PowerUpStage::EPowerUp>;

    // Raised when a power-up starts and when it ends.
    static inline delegateEvPowerUp EventPowerUpStarted;
    static inline delegateEvPowerUp EventPowerUpEnded;

    // Removes every queued item and active effect for a stage restart.
    virtual void RestartStage() {}
    // Switches a running earthquake off; otherwise nothing.
    virtual void StopPowerEarthquake() {}
};

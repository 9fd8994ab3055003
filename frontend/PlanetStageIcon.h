#pragma once
#include "engine/core/Component.h"

// A stage's icon on the planet screen.
class PlanetStageIcon : public engine::Component {
public:
    // A stage's stored status: the secure integer under its scene file name + "State" (absent
    // reads as STAGE_STATE_HIDE).
    enum EStageStatus : int {
        STAGE_STATE_HIDE = 0,           // not shown on the planet
        STAGE_STATE_COMPLETED = 1,      // won, with lives lost (bonus stages are only ever this)
        STAGE_STATE_AVAILABLE = 2,      // open and not yet won
        STAGE_STATE_NOT_AVAILABLE = 3,  // shown, locked
        STAGE_STATE_PERFECT = 4,        // won with every life kept
        STAGE_STATE_WAIT_TO_UNLOCK = 5, // opened by its chain, shut until enough PERFECT stages
    };

    // COMPLETED or PERFECT.
    static bool IsDone(int status) { return status == STAGE_STATE_COMPLETED || status == STAGE_STATE_PERFECT; }
    // COMPLETED, AVAILABLE or PERFECT.
    static bool IsOpen(int status) { return IsDone(status) || status == STAGE_STATE_AVAILABLE; }
};

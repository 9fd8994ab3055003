#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The stage's tower places. This first form holds only the restart the stage root calls; the tower
// work completes it. RestartStage is virtual so a test can stand in for the manager.
class TowerPlaceManager : public engine::Component {
public:
    // The tower-place manager of the running stage; reads null once it is gone.
    static inline engine::Handle<TowerPlaceManager> instance;

    void Awake() override;

    // Ends a running pop-up animation and shows every tower place again.
    virtual void RestartStage() {}
};

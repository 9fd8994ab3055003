#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The tower menu. This first form holds only the restart the stage root calls; the GUI work
// completes it. Restart is virtual so a test can stand in for the menu.
class GUIMenuTowerSelect : public engine::Component {
public:
    // The tower menu of the running stage; reads null once it is gone.
    static inline engine::Handle<GUIMenuTowerSelect> instance;

    void Awake() override;

    // Resets the upgrade and sell buttons and forgets the selected tower.
    virtual void Restart() {}
};

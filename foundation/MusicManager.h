#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The scene's music. This first form holds only the restart the stage makes; the music work
// completes it. EvRestartStage is virtual so a test can stand in for the manager.
class MusicManager : public engine::Component {
public:
    // The music manager of the running scene (a newer one takes over silently).
    static inline engine::Handle<MusicManager> instance;

    void Awake() override { instance = this; }

    // The stage restarts: the stage music starts again.
    virtual void EvRestartStage() {}
};

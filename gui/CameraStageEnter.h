#pragma once
#include "engine/core/Component.h"

// The stage camera's fly-in. This first form has no fly-in: the first call with true activates the
// first wave at once, as a fly-in of no duration does; the camera work completes it.
class CameraStageEnter : public engine::Component {
public:
    // Acts only the first time it is called for the stage: true starts play (here: activates the
    // first wave at once); false keeps the camera at its end position and plays nothing.
    virtual void Enable(bool bEnable);
    bool WasEnabled() const { return m_bCalled; }

private:
    bool m_bCalled = false;
};

#pragma once
#include "engine/core/Component.h"

// The stage camera's fly-in. This first form has no fly-in: the first call with true ends a fly-in
// of no duration at once; the camera work completes it.
class CameraStageEnter : public engine::Component {
public:
    // Acts only the first time it is called for the stage. True starts play: the zoom-out end is
    // reported (GameStatus::EvCameraZoomOutEnd, which fixes the stage's screen bounds and tells
    // the tower places), then the first wave is activated. False keeps the camera at its end
    // position and plays nothing; the stage's screen bounds are fixed from there.
    virtual void Enable(bool bEnable);
    bool WasEnabled() const { return m_bCalled; }

private:
    bool m_bCalled = false;
};

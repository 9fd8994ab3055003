#pragma once

namespace engine {

// Where a touch is in its life during the current frame.
//  Began: the finger went down this frame.  Moved: it moved this frame.  Stationary: it is down and
//  did not move.  Ended: it was lifted this frame (the touch is gone next frame).  Canceled: the
//  system took the touch away this frame (gone next frame).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

} // namespace engine

#pragma once
#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// One finger on the screen as seen in the current frame.
struct Touch {
    int fingerId = -1;      // stays the same while the finger is down
    Vector2 position;       // screen pixels, origin at the bottom left
    Vector2 deltaPosition;  // movement during this frame
    float deltaTime = 0.0f; // unscaled seconds since the touch last changed
    int tapCount = 0;       // 1 for a single tap, 2 for a quick second tap near the first, ...
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace engine

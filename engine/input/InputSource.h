#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Something that produces raw input: a window backend, a test, the auto-play bot. The input system
// polls every source once at the start of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

} // namespace engine

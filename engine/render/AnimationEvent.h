#pragma once
#include <string>

#include "engine/core/MessageArg.h"

namespace engine {

// A timed call in an AnimationClip: when the playing clip passes `time` (seconds), the message
// `functionName` is sent to the animated object (GameObject::SendMessage) with `parameter`
// (none, a float, an int or a text).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    MessageArg parameter;
};

} // namespace engine

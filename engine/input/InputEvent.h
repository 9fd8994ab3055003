#pragma once
#include <string>

#include "engine/input/DeviceOrientation.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// One raw event from a backend, a test or the auto-play bot. Positions are screen pixels with the
// origin at the bottom left (a backend whose window counts from the top flips y before sending).
struct InputEvent {
    enum class Kind {
        TouchDown,    // id, position
        TouchMove,    // id, position
        TouchUp,      // id, position
        TouchCancel,  // id
        MouseMove,    // position
        MouseButton,  // button (0 left, 1 right, 2 middle), down
        Key,          // key, down (a held key's repeats are ignored)
        Text,         // text typed (UTF-8)
        Acceleration, // acceleration, in units of gravity
        Orientation   // orientation
    };

    Kind kind = Kind::MouseMove;
    int id = 0;
    Vector2 position;
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string text;
    Vector3 acceleration;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
};

} // namespace engine

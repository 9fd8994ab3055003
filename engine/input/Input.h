#pragma once
#include <string>
#include <vector>

#include "engine/input/DeviceOrientation.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

// This frame's input, as the current InputSystem made it at the start of the frame. With no input
// system there is no input: no touches, nothing held, the mouse at the origin, the acceleration of
// a device lying face up (0, 0, -1).
class Input {
public:
    static constexpr int kMouseFingerId = 0; // the touch that stands for the left mouse button

    static int touchCount();
    // The touch at `index` (0 .. touchCount()-1, oldest finger first). Out of range: a touch with
    // finger id -1 and phase Canceled.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Pointer position in screen pixels, origin at the bottom left, z = 0.
    static Vector3 mousePosition();
    // How far the pointer moved during this frame (z = 0).
    static Vector3 mouseDelta();
    // Button 0 left, 1 right, 2 middle. Held / went down this frame / was released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame; a Backspace press adds '\b' and a Return press '\n'.
    static const std::string& inputString();

    // In units of gravity; (0, 0, -1) lying face up.
    static Vector3 acceleration();
    static DeviceOrientation deviceOrientation();

    // Settings of the current input system; the setters do nothing when there is none.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    // The left mouse button reported as touch kMouseFingerId while no real touch is down.
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool on);
    // The first real touch driving mouse button 0 and the mouse position.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);
};

} // namespace engine

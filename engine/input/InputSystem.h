#pragma once
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns the raw events of a frame into the per-frame input state that `Input` answers from.
//
// At the start of each frame (BeginFrame, before anything updates) it polls its own event queue
// (`events()`, where tests and the bot push) and every added source, then applies the events in
// order:
//  - A touch that went down this frame is Began; one that moved is Moved; one that is down and did
//    not move is Stationary; one lifted is Ended (Canceled when the system took it) and is gone the
//    frame after. A touch that goes down and up within one frame still shows Began in that frame
//    and Ended in the next, so no tap is lost; the same holds for a mouse button or key pressed and
//    released within one frame (down this frame, up the next). Events that must wait for such a
//    deferred release carry over to the next frame in their order.
//  - With mouse-as-touch on (the default), the left mouse button is reported as the touch with
//    finger id `Input::kMouseFingerId` while no real touch is down.
//  - With simulate-mouse-with-touches on (the default), the first real touch drives mouse button 0
//    and the mouse position while touches are down.
//  - With multi-touch off, a finger that goes down while another is down is ignored until it lifts.
//  - With tilt-from-arrow-keys on (desktop), the held arrow keys tilt the acceleration away from
//    (0, 0, -1), the reading of a device lying face up.
//
// Making an InputSystem makes it the current one (`Current()`), which `Input` reads; destroying it
// clears that. The system does not own the added sources; remove a source before it dies.
class InputSystem : public WorldSystem {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr int kOrder = -1000; // before every other system

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    // The queue polled every frame before the added sources.
    InputEvents& events() { return m_queue; }
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    void BeginFrame() override;
    int order() const override { return kOrder; }

    // ---- settings ----
    bool multiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool on) { m_multiTouch = on; }
    bool mouseAsTouch() const { return m_mouseAsTouch; }
    void SetMouseAsTouch(bool on) { m_mouseAsTouch = on; }
    bool simulateMouseWithTouches() const { return m_touchesAsMouse; }
    void SetSimulateMouseWithTouches(bool on) { m_touchesAsMouse = on; }
    bool tiltFromArrowKeys() const { return m_arrowTilt; }
    void SetTiltFromArrowKeys(bool on) { m_arrowTilt = on; }

    // ---- this frame's state ----
    const std::vector<Touch>& touches() const { return m_touches; }
    const Vector2& mousePosition() const { return m_mousePosition; }
    // How far the pointer moved during this frame.
    Vector2 mouseDelta() const { return m_mousePosition - m_mouseFrameStart; }
    // False for a button outside 0..kMouseButtons-1.
    bool mouseHeld(int button) const;
    bool mouseDown(int button) const;
    bool mouseUp(int button) const;
    bool keyHeld(KeyCode key) const;
    bool keyDown(KeyCode key) const;
    bool keyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    // Text typed this frame; a Backspace press adds '\b' and a Return press '\n'.
    const std::string& inputString() const { return m_inputString; }
    const Vector3& acceleration() const { return m_reportedAcceleration; }
    DeviceOrientation deviceOrientation() const { return m_orientation; }

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

    struct TouchRecord {
        Touch touch;
        Vector2 frameStart;      // position at the start of this frame
        double lastChange = 0.0; // unscaled time of the last change
        bool endPending = false; // lifted in the frame it began: ends next frame
        bool cancelPending = false;
    };
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    // Per-frame bookkeeping of what had to wait for the next frame.
    struct Deferred {
        std::vector<int> touches;
        std::array<bool, kMouseButtons> buttons{};
        std::bitset<kKeyCount> keys;
    };

    void AgeState();
    void Apply(InputEvent& e, Deferred& deferred, double now);
    void ApplyTouch(InputEvent& e, Deferred& deferred, double now);
    void ApplyButton(InputEvent& e, Deferred& deferred);
    void ApplyKey(InputEvent& e, Deferred& deferred);
    void BuildReport(double now);
    TouchRecord* FindTouch(int id);
    int NextTapCount(const Vector2& position, double now);

    InputEvents m_queue;
    std::vector<InputSource*> m_sources;
    std::vector<InputEvent> m_carry; // waiting for the next frame, in order
    std::vector<int> m_ignored;      // fingers ignored while multi-touch is off

    bool m_multiTouch = true;
    bool m_mouseAsTouch = true;
    bool m_touchesAsMouse = true;
    bool m_arrowTilt = false;

    std::vector<TouchRecord> m_records; // real touches, oldest first
    std::vector<Touch> m_touches;       // as reported this frame
    std::array<Button, kMouseButtons> m_rawButtons{};
    std::array<Button, kMouseButtons> m_buttons{}; // as reported (button 0 may follow a touch)
    Vector2 m_rawMouse;
    Vector2 m_rawMouseFrameStart;
    Vector2 m_mousePosition;
    Vector2 m_mouseFrameStart; // the reported position at the start of this frame
    double m_mouseTouchLastChange = 0.0;
    int m_mouseTapCount = 0;
    std::bitset<kKeyCount> m_keysHeld;
    std::bitset<kKeyCount> m_keysDown;
    std::bitset<kKeyCount> m_keysUp;
    std::string m_inputString;
    Vector3 m_acceleration{0.0f, 0.0f, -1.0f};
    Vector3 m_reportedAcceleration{0.0f, 0.0f, -1.0f};
    DeviceOrientation m_orientation = DeviceOrientation::Unknown;

    double m_lastTapTime = -1.0e9;
    Vector2 m_lastTapPosition;
    int m_lastTapCount = 0;
};

} // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// A queue of raw events that tests, the bot and backends push into; the input system takes them
// at the start of the next frame, in the order pushed.
class InputEvents : public InputSource {
public:
    void Push(InputEvent event);

    void TouchDown(int id, const Vector2& position);
    void TouchMove(int id, const Vector2& position);
    void TouchUp(int id, const Vector2& position);
    void TouchCancel(int id);
    void MouseMove(const Vector2& position);
    void MouseButton(int button, bool down);
    // Moves the pointer there and presses or releases the left button.
    void MouseDown(const Vector2& position);
    void MouseUp(const Vector2& position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Text(std::string text);
    void Acceleration(const Vector3& acceleration);
    void Orientation(DeviceOrientation orientation);

    bool empty() const { return m_events.empty(); }
    void Clear() { m_events.clear(); }

    void Poll(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> m_events;
};

} // namespace engine

/*
 * Builds raw input events and holds them in arrival order until the input system collects them.
 * The helpers fill in just the fields their kind of event uses and hand the result to Push, so
 * everything lands in one vector. Poll then empties that vector into the caller's list, which
 * makes each event delivered once.
 */
#include "engine/input/InputEvents.h"

#include <iterator>

namespace engine {

// Takes the event by value so that callers can move it in; its text is then not copied.
void InputEvents::Push(InputEvent event) { m_events.push_back(std::move(event)); }

void InputEvents::TouchDown(int id, const Vector2& position) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchDown;
    e.id = id;
    e.position = position;
    Push(std::move(e));
}

void InputEvents::TouchMove(int id, const Vector2& position) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchMove;
    e.id = id;
    e.position = position;
    Push(std::move(e));
}

void InputEvents::TouchUp(int id, const Vector2& position) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchUp;
    e.id = id;
    e.position = position;
    Push(std::move(e));
}

// Carries no position: the input system leaves a canceled touch where it last was.
void InputEvents::TouchCancel(int id) {
    InputEvent e;
    e.kind = InputEvent::Kind::TouchCancel;
    e.id = id;
    Push(std::move(e));
}

void InputEvents::MouseMove(const Vector2& position) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.position = position;
    Push(std::move(e));
}

void InputEvents::MouseButton(int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.button = button;
    e.down = down;
    Push(std::move(e));
}

// Queues two events, the move first, so the pointer is already at the position when the press is
// applied.
void InputEvents::MouseDown(const Vector2& position) {
    MouseMove(position);
    MouseButton(0, true);
}

void InputEvents::MouseUp(const Vector2& position) {
    MouseMove(position);
    MouseButton(0, false);
}

void InputEvents::KeyDown(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = true;
    Push(std::move(e));
}

void InputEvents::KeyUp(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = false;
    Push(std::move(e));
}

void InputEvents::Text(std::string text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(text);
    Push(std::move(e));
}

void InputEvents::Acceleration(const Vector3& acceleration) {
    InputEvent e;
    e.kind = InputEvent::Kind::Acceleration;
    e.acceleration = acceleration;
    Push(std::move(e));
}

void InputEvents::Orientation(DeviceOrientation orientation) {
    InputEvent e;
    e.kind = InputEvent::Kind::Orientation;
    e.orientation = orientation;
    Push(std::move(e));
}

// Appends without clearing `out`, which may already hold events carried over from the last frame.
// Clearing the queue afterwards discards the moved-from events and keeps them from being delivered
// again.
void InputEvents::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), std::make_move_iterator(m_events.begin()), std::make_move_iterator(m_events.end()));
    m_events.clear();
}

} // namespace engine

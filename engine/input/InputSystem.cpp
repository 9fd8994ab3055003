/*
 * Runs one frame of input in three steps: age last frame's state, apply the new events to raw
 * state, then derive what is reported. A finger, button or key shows at most one press or release
 * per frame; an event that would break this goes to m_carry and is replayed first in the next
 * frame. Raw buttons and touch records stay separate from the reported ones, so a touch imitating
 * the mouse does not alter the real button state. The steps depend on their order, since ageing
 * captures the start positions that the report measures movement from.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

InputSystem* g_current = nullptr;

constexpr double kMultiTapSeconds = 0.3; // a second tap this soon after the first counts up
constexpr float kMultiTapPixels = 30.0f; // ... if it lands this close
constexpr float kArrowTilt = 0.5f;       // sideways pull of one held arrow key, in g

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }

// Enum values compare in declaration order, so this rejects None and Count and keeps KeyIndex
// inside the bitsets, whose test() throws when out of range.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

} // namespace

InputSystem::InputSystem() { g_current = this; }

// Clears the pointer only if it is still this one: when a newer system has taken over, destroying
// the older must not disconnect it.
InputSystem::~InputSystem() {
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

// Ignores null and duplicates; a source added twice would be polled twice a frame. BeginFrame
// iterates m_sources, so do not add or remove sources from inside a Poll.
void InputSystem::AddSource(InputSource* source) {
    if (source && std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end()) m_sources.push_back(source);
}

void InputSystem::RemoveSource(InputSource* source) {
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

// The range check comes first so that a bad index never reaches the array.
bool InputSystem::mouseHeld(int button) const {
    return button >= 0 && button < kMouseButtons && m_buttons[button].held;
}
bool InputSystem::mouseDown(int button) const {
    return button >= 0 && button < kMouseButtons && m_buttons[button].down;
}
bool InputSystem::mouseUp(int button) const { return button >= 0 && button < kMouseButtons && m_buttons[button].up; }
bool InputSystem::keyHeld(KeyCode key) const { return ValidKey(key) && m_keysHeld.test(KeyIndex(key)); }
bool InputSystem::keyDown(KeyCode key) const { return ValidKey(key) && m_keysDown.test(KeyIndex(key)); }
bool InputSystem::keyUp(KeyCode key) const { return ValidKey(key) && m_keysUp.test(KeyIndex(key)); }

bool InputSystem::anyKey() const {
    return m_keysHeld.any() || std::any_of(m_buttons.begin(), m_buttons.end(), [](const Button& b) { return b.held; });
}

bool InputSystem::anyKeyDown() const {
    return m_keysDown.any() || std::any_of(m_buttons.begin(), m_buttons.end(), [](const Button& b) { return b.down; });
}

void InputSystem::BeginFrame() {
    // All events of the frame share this one time, so tap timing is measured between frames, not
    // between single events.
    const double now = Time::unscaledTimeAsDouble();
    AgeState();

    // Carried events are older than anything polled now, so they go first. Moving them out leaves
    // m_carry free to collect this frame's deferrals while the loop below runs.
    std::vector<InputEvent> events = std::move(m_carry);
    m_carry.clear();
    m_queue.Poll(events);
    for (InputSource* s : m_sources) s->Poll(events);

    Deferred deferred;
    for (InputEvent& e : events) Apply(e, deferred, now);
    BuildReport(now);
}

// Last frame's ended touches go; last frame's changes become history.
void InputSystem::AgeState() {
    // Must precede the loop below: touches it turns to Ended or Canceled have to survive this
    // frame to be reported.
    m_records.erase(
        std::remove_if(m_records.begin(), m_records.end(), [](const TouchRecord& r) { return IsOver(r.touch.phase); }),
        m_records.end());
    for (TouchRecord& r : m_records) {
        r.frameStart = r.touch.position;
        r.touch.deltaPosition = Vector2::Zero();
        // The finger was lifted in the frame it began, which showed Began; the lift is shown now.
        if (r.endPending) {
            r.touch.phase = r.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            r.endPending = false;
            r.cancelPending = false;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
    // Only the one-frame flags are cleared; `held` lasts until a release is applied.
    for (Button& b : m_rawButtons) b.down = b.up = false;
    m_keysDown.reset();
    m_keysUp.reset();
    m_inputString.clear();
    m_rawMouseFrameStart = m_rawMouse;
    m_mouseFrameStart = m_mousePosition;
}

void InputSystem::Apply(InputEvent& e, Deferred& deferred, double now) {
    switch (e.kind) {
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel: ApplyTouch(e, deferred, now); break;
    // Moves are never deferred, so the last position of the frame wins.
    case InputEvent::Kind::MouseMove: m_rawMouse = e.position; break;
    case InputEvent::Kind::MouseButton: ApplyButton(e, deferred); break;
    case InputEvent::Kind::Key: ApplyKey(e, deferred); break;
    case InputEvent::Kind::Text: m_inputString += e.text; break;
    case InputEvent::Kind::Acceleration: m_acceleration = e.acceleration; break;
    case InputEvent::Kind::Orientation: m_orientation = e.orientation; break;
    }
}

// Example: finger 1 goes down, up, down, up in one frame. Frame 1 shows Began and carries the
// second pair; frame 2 shows Ended and carries it again, as the old record still exists; frame 3
// shows Began and frame 4 Ended.
void InputSystem::ApplyTouch(InputEvent& e, Deferred& deferred, double now) {
    auto defer = [&] {
        if (std::find(deferred.touches.begin(), deferred.touches.end(), e.id) == deferred.touches.end())
            deferred.touches.push_back(e.id);
        m_carry.push_back(std::move(e));
    };
    // Once one event of a finger waits, its later ones must wait too, or an up could overtake its
    // own down.
    if (std::find(deferred.touches.begin(), deferred.touches.end(), e.id) != deferred.touches.end()) {
        defer();
        return;
    }
    // An ignored finger stays ignored until it lifts, even if multi-touch is turned on meanwhile;
    // its lift frees the id for later use.
    auto ignored = std::find(m_ignored.begin(), m_ignored.end(), e.id);
    if (ignored != m_ignored.end()) {
        if (e.kind == InputEvent::Kind::TouchUp || e.kind == InputEvent::Kind::TouchCancel) m_ignored.erase(ignored);
        return;
    }

    TouchRecord* r = FindTouch(e.id);
    switch (e.kind) {
    case InputEvent::Kind::TouchDown:
        if (r) {
            // The same finger again before its release has been shown: wait for it. A repeated
            // down of a finger that is still down is only a move.
            if (r->endPending || IsOver(r->touch.phase)) {
                defer();
                return;
            }
            r->touch.position = e.position;
            return;
        }
        if (!m_multiTouch && !m_records.empty()) {
            m_ignored.push_back(e.id);
            return;
        }
        {
            TouchRecord n;
            n.touch.fingerId = e.id;
            n.touch.position = e.position;
            n.touch.phase = TouchPhase::Began;
            n.touch.tapCount = NextTapCount(e.position, now);
            n.frameStart = e.position;
            n.lastChange = now;
            m_records.push_back(n);
        }
        return;
    case InputEvent::Kind::TouchMove:
        // Only the position is stored here. BuildReport decides on Moved by comparing with the
        // start of the frame, so a finger that moves away and back within a frame stays
        // Stationary.
        if (!r || r->endPending || IsOver(r->touch.phase)) return;
        r->touch.position = e.position;
        return;
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel: {
        if (!r || r->endPending || IsOver(r->touch.phase)) return;
        const bool cancel = e.kind == InputEvent::Kind::TouchCancel;
        // A cancel event has no position of its own, so the last known one is kept.
        if (!cancel) r->touch.position = e.position;
        // Ending it now would overwrite Began before anyone saw it, so the end is only noted for
        // AgeState.
        if (r->touch.phase == TouchPhase::Began) {
            r->endPending = true;
            r->cancelPending = cancel;
        } else {
            r->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        }
        return;
    }
    default: return;
    }
}

void InputSystem::ApplyButton(InputEvent& e, Deferred& deferred) {
    if (e.button < 0 || e.button >= kMouseButtons) return;
    Button& b = m_rawButtons[e.button];
    // A press after a release in the same frame, or a release after a press, waits a frame.
    if (deferred.buttons[e.button] || (e.down && b.up) || (!e.down && b.down)) {
        deferred.buttons[e.button] = true;
        m_carry.push_back(std::move(e));
        return;
    }
    // A press of a held button or a release of a free one matches neither branch and changes
    // nothing.
    if (e.down && !b.held) {
        b.held = true;
        b.down = true;
    } else if (!e.down && b.held) {
        b.held = false;
        b.up = true;
    }
}

void InputSystem::ApplyKey(InputEvent& e, Deferred& deferred) {
    if (!ValidKey(e.key)) return;
    const size_t k = KeyIndex(e.key);
    // Same rule as for buttons: one transition per key and frame, with later events of that key
    // queued behind the first that waits.
    if (deferred.keys.test(k) || (e.down && m_keysUp.test(k)) || (!e.down && m_keysDown.test(k))) {
        deferred.keys.set(k);
        m_carry.push_back(std::move(e));
        return;
    }
    if (e.down && !m_keysHeld.test(k)) {
        m_keysHeld.set(k);
        m_keysDown.set(k);
        // Added only on a fresh press, so a held key's repeats add no further characters here.
        if (e.key == KeyCode::Backspace) m_inputString += '\b';
        if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) m_inputString += '\n';
    } else if (!e.down && m_keysHeld.test(k)) {
        m_keysHeld.reset(k);
        m_keysUp.set(k);
    }
}

void InputSystem::BuildReport(double now) {
    m_touches.clear();
    for (TouchRecord& r : m_records) {
        Touch& t = r.touch;
        // A new touch keeps zero delta and zero deltaTime, even if it moved after going down in
        // the same frame.
        if (t.phase != TouchPhase::Began) {
            t.deltaPosition = t.position - r.frameStart;
            const bool moved = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f;
            if (t.phase == TouchPhase::Stationary && moved) t.phase = TouchPhase::Moved;
            // Measured before lastChange is updated. A touch that began at 1.00 and first moves at
            // 1.04 reports 0.04; if it then rests at 1.06 it reports 0.02.
            t.deltaTime = static_cast<float>(now - r.lastChange);
            if (t.phase != TouchPhase::Stationary) r.lastChange = now;
        }
        m_touches.push_back(t);
    }

    m_buttons = m_rawButtons;
    // The oldest touch takes over button 0. In the frame it ends, `up` is set and `held` is false,
    // as with a real release.
    if (m_touchesAsMouse && !m_records.empty()) {
        const Touch& first = m_records.front().touch;
        m_buttons[0].down = first.phase == TouchPhase::Began;
        m_buttons[0].up = IsOver(first.phase);
        m_buttons[0].held = !m_buttons[0].up;
        // Written to the raw position too, so the pointer stays where the finger lifted until the
        // next mouse move.
        m_rawMouse = first.position;
    }
    m_mousePosition = m_rawMouse;

    if (m_mouseAsTouch && m_records.empty()) {
        const Button& left = m_rawButtons[0];
        // `up` is tested as well because `held` is already false in the release frame, which still
        // has to report Ended.
        if (left.down || left.held || left.up) {
            Touch t;
            t.fingerId = Input::kMouseFingerId;
            t.position = m_rawMouse;
            if (left.down) {
                t.phase = TouchPhase::Began;
                // This touch is rebuilt every frame and has no record, so its tap count and last
                // change live in members.
                m_mouseTapCount = NextTapCount(m_rawMouse, now);
                m_mouseTouchLastChange = now;
            } else {
                t.deltaPosition = m_rawMouse - m_rawMouseFrameStart;
                const bool moved = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f;
                t.phase = left.up ? TouchPhase::Ended : (moved ? TouchPhase::Moved : TouchPhase::Stationary);
                t.deltaTime = static_cast<float>(now - m_mouseTouchLastChange);
                if (t.phase != TouchPhase::Stationary) m_mouseTouchLastChange = now;
            }
            t.tapCount = m_mouseTapCount;
            m_touches.push_back(t);
        }
    }

    m_reportedAcceleration = m_acceleration;
    if (m_arrowTilt) {
        const float x =
            (keyHeld(KeyCode::RightArrow) ? kArrowTilt : 0.0f) - (keyHeld(KeyCode::LeftArrow) ? kArrowTilt : 0.0f);
        const float y =
            (keyHeld(KeyCode::UpArrow) ? kArrowTilt : 0.0f) - (keyHeld(KeyCode::DownArrow) ? kArrowTilt : 0.0f);
        // Replaces the device reading entirely. Right alone gives (0.5, 0, -1), scaled to length
        // 1: about (0.447, 0, -0.894). Opposite arrows cancel out.
        m_reportedAcceleration = Vector3(x, y, -1.0f).normalized();
    }
}

InputSystem::TouchRecord* InputSystem::FindTouch(int id) {
    for (TouchRecord& r : m_records)
        if (r.touch.fingerId == id) return &r;
    return nullptr;
}

int InputSystem::NextTapCount(const Vector2& position, double now) {
    const bool follows =
        now - m_lastTapTime <= kMultiTapSeconds && Vector2::Distance(position, m_lastTapPosition) <= kMultiTapPixels;
    m_lastTapCount = follows ? m_lastTapCount + 1 : 1;
    m_lastTapTime = now;
    m_lastTapPosition = position;
    return m_lastTapCount;
}

} // namespace engine

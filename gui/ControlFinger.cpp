/*
 * Gives a control one pointer to follow, whether it comes from touch or mouse. Current builds the
 * frame's list, and Update either refreshes the held pointer by identifier or captures a new one.
 */
#include "gui/ControlFinger.h"

#include "engine/input/Input.h"
#include "gui/GameInput.h"

using engine::Input;
using engine::TouchPhase;

std::vector<ControlFinger::Pointer> ControlFinger::Current() {
    std::vector<Pointer> out;
    for (const engine::Touch& t : Input::touches())
        out.push_back(Pointer{t.fingerId, t.position, t.deltaPosition, t.phase});
    // Any touch hides the mouse for this frame, so the two never appear together.
    if (!out.empty()) return out;
    Pointer mouse;
    mouse.id = GameInput::m_nPenTouchID;
    const engine::Vector3 p = Input::mousePosition();
    const engine::Vector3 d = Input::mouseDelta();
    mouse.position = engine::Vector2(p.x, p.y);
    mouse.delta = engine::Vector2(d.x, d.y);
    // The press is tested first: a press and release reported in the same frame reads as Began.
    if (Input::GetMouseButtonDown(0)) mouse.phase = TouchPhase::Began;
    else if (Input::GetMouseButtonUp(0)) mouse.phase = TouchPhase::Ended;
    else if (Input::GetMouseButton(0))
        mouse.phase = (d.x != 0.0f || d.y != 0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    else return out;
    out.push_back(mouse);
    return out;
}

bool ControlFinger::AnyPointer() {
    return !Input::touches().empty() || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
           Input::GetMouseButton(0);
}

void ControlFinger::Update(const std::function<bool(const engine::Vector2&)>& liesOnControl) {
    const std::vector<Pointer> pointers = Current();
    if (m_bTouchActive) {
        for (const Pointer& p : pointers)
            if (p.id == m_Touch.id) {
                // An Ended pointer is still stored and stays active, so the control can see the
                // release before the pointer disappears.
                m_Touch = p;
                return;
            }
        // Letting go ends this call, so a new pointer that began in this same frame is not
        // captured.
        m_bTouchActive = false;
        return;
    }
    for (const Pointer& p : pointers)
        if (p.phase == TouchPhase::Began && liesOnControl(p.position)) {
            m_Touch = p;
            m_bTouchActive = true;
            return;
        }
}

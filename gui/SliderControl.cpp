/*
 * Moves the value by the finger that m_Finger follows, and reports only changes made within the
 * same Update.
 */
#include "gui/SliderControl.h"

#include "engine/math/Mathf.h"

void SliderControl::Describe(engine::TypeBuilder& b) { b.Field("Value", &SliderControl::Value); }

void SliderControl::Update() {
    const float before = Value;
    const engine::Rect area = m_ScreenLocation;
    m_Finger.Update([&](const engine::Vector2& p) { return area.Contains(p); });
    if (m_Finger.active()) {
        const ControlFinger::Pointer& f = m_Finger.touch();
        // The height test keeps the division from meeting zero; a delta of 20 on a height of 200
        // adds 0.1.
        if (f.phase == engine::TouchPhase::Moved && area.height > 0.0f)
            Value = engine::Mathf::Clamp01(Value + f.delta.y / area.height);
        if (f.phase == engine::TouchPhase::Ended || f.phase == engine::TouchPhase::Canceled) m_Finger.Release();
    }
    if (Value != before) ValueChanged.Invoke(this);
}

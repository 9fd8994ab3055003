#pragma once
#include <functional>
#include <vector>

#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

// The finger a self-polling control holds (the knob and the sliders). The pointers of a frame are
// the engine's touches, and, while no finger is down, the left mouse button as pointer 100.
//
// Each frame, before the control uses it: a held finger is looked up again by its identifier (its
// record refreshed; gone: the control lets go); otherwise the first pointer in phase Began that
// lies on the control is captured. A pointer that lands outside and slides on is never captured.
class ControlFinger {
public:
    struct Pointer {
        int id = -1;
        engine::Vector2 position;
        engine::Vector2 delta; // movement this frame
        engine::TouchPhase phase = engine::TouchPhase::Canceled;
    };

    // This frame's pointers, in index order.
    static std::vector<Pointer> Current();
    // Whether this frame has any pointer at all (Current() is not empty); cheap, allocates nothing.
    static bool AnyPointer();

    void Update(const std::function<bool(const engine::Vector2&)>& liesOnControl);
    void Release() { m_bTouchActive = false; }

    bool active() const { return m_bTouchActive; }
    const Pointer& touch() const { return m_Touch; }

private:
    Pointer m_Touch;
    bool m_bTouchActive = false;
};

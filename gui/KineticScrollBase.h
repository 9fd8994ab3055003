#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector4.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

namespace engine {
class Transform;
}

// A scroller moves `Target` along the target's own up axis by a scroll offset (in the parent's
// units) that a finger drags. It polls nothing itself: its owner (a dialog) forwards the touch
// down, held and up of the finger and calls UpdateScroll once a frame.
//
// Finger states: Steady -> (down) Pressed -> (first held frame) Manual -> (up) Auto -> (down)
// Pressed; an up in Pressed returns to Steady. A new down from any finger takes the scroller over;
// held and up events of other fingers are ignored. Finger movement is measured in fractions of the
// screen size times `Sensetivity`.
class KineticScrollBase : public engine::Component {
public:
    enum class State { Steady = 0, Pressed = 1, Manual = 2, Auto = 3 };
    using ScrollChangedDelegate = Delegate<KineticScrollBase*, float>;

    // ---- designer-set ----
    float Sensetivity = 1.0f;
    float ReturnSpeed = 1.0f;
    engine::Handle<engine::Transform> Target;
    // (x, y, width, height) in screen fractions; kept for the data, nothing reads it.
    engine::Vector4 ScreenScanRect = engine::Vector4(0.0f, 0.0f, 1.0f, 1.0f);

    static void Describe(engine::TypeBuilder& b);
    void Awake() override { Init(); }

    void EvBtnDown(int nID);
    void EvBtnPressed(int nID);
    void EvBtnUp(int nID);
    void UpdateScroll();

    float CurrentScroll() const { return m_fCurrentScroll; }
    // A different value is stored and ScrollChanged raised with the previous one; the same value
    // does nothing.
    void CurrentScroll(float value);
    bool IsPressed() const { return m_State == State::Pressed || m_State == State::Manual; }
    State state() const { return m_State; }
    int FingerID() const { return m_nFingerID; }

    // (scroller, previous offset)
    ScrollChangedDelegate ScrollChanged;

protected:
    virtual void OnSteady() {}
    virtual void OnAuto() {}
    virtual void OnManual(int /*nID*/) {}
    virtual void OnPressed(int /*nID*/) {}

    void Init();
    // The target's up direction in its parent's space.
    engine::Vector3 Axis() const;
    // The finger's last movement as fractions of the screen, times Sensetivity.
    engine::Vector3 Move() const;

    engine::Vector3 m_StartPosition;
    float m_fPrevScroll = 0.0f;
    State m_State = State::Steady;
    State m_PrevState = State::Steady;
    engine::Vector3 m_vDeltaMove;
    float m_fCurrentScroll = 0.0f;
    int m_nFingerID = -1;
};

#pragma once
#include "gui/KineticScrollBase.h"

// The free scroller: offset 0..`MaxScroll`. Dragging moves it by the finger's movement along the
// axis; after the finger lifts it coasts, its per-frame movement decaying by `Friction`, clamped at
// the bounds. With `ReturnSpeed` >= 0 a drag may carry it past a bound, and after the lift it eases
// back by `ReturnSpeed`; with a negative `ReturnSpeed` it never leaves the bounds.
class KineticScroll : public KineticScrollBase {
public:
    // ---- designer-set ----
    float MaxScroll = 1.0f;
    float Friction = 1.0f;

    static void Describe(engine::TypeBuilder& b);

    float NormalizedValue() const { return MaxScroll != 0.0f ? CurrentScroll() / MaxScroll : 0.0f; }

protected:
    void OnAuto() override;
    void OnManual(int nID) override;
    void OnPressed(int nID) override;

    engine::Vector3 m_vLastDelta;
};

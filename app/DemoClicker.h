#pragma once
#include "engine/core/Component.h"

// Turns a click (or touch) into a ray through the main camera; the nearest object hit on its layers
// is told it was tapped ("EvMouseLBClick" with the hit point), and the clicker's sound plays.
class DemoClicker : public engine::Component {
public:
    int _LayerMask = 1 << 13;
    void Update() override;
    int clicks() const { return m_nClicks; }
    static void Describe(engine::TypeBuilder& b);

private:
    int m_nClicks = 0;
};

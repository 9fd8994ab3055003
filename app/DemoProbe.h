#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

// Casts a ray along +z at a random place around itself every interval; whatever it hits on its
// layers is told it was tapped ("EvMouseLBClick" with the hit point), the way stage taps reach
// objects.
class DemoProbe : public engine::Component {
public:
    float _Interval = 0.25f;
    engine::Vector2 _Area{4, 3};
    int _LayerMask = 1 << 13;
    void Start() override;
    int hits() const { return m_nHits; }
    static void Describe(engine::TypeBuilder& b);

private:
    engine::Routine ProbeLoop();
    int m_nHits = 0;
};

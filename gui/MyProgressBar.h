#pragma once
#include "engine/core/Component.h"

// The health bar that hangs over a boss monster: a mesh bar showing `Value` from 0 to 1. This
// first form holds only the value the boss writes on every logic step; the GUI work completes it
// (its mesh, rebuilt when the value changes).
class MyProgressBar : public engine::Component {
public:
    // The shown fraction, 0..1.
    float Value = 1.0f;

    static void Describe(engine::TypeBuilder& b);
};

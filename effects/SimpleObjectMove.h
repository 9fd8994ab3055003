#pragma once
#include "engine/core/Component.h"

// Moves its object at a constant world velocity (units per second of frame time).
class SimpleObjectMove : public engine::Component {
public:
    float vel_x = 0.0f;
    float vel_y = 0.0f;
    float vel_z = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;
};

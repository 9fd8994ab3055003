#pragma once
#include "engine/core/Component.h"

// Turns its object about its z axis (in the plane the demo camera looks at).
class DemoSpinner : public engine::Component {
public:
    float _Speed = 90.0f; // degrees a second
    void Update() override;
    static void Describe(engine::TypeBuilder& b);
};

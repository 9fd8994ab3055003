#pragma once
#include "engine/core/Component.h"

// When it wakes, gives every clip of its object's Animation the speed `_AnimationSpeed` and the
// normalised time `_AnimationNormalizedTime`.
class AnimationPlaybackSetup : public engine::Component {
public:
    // ---- designer-set ----
    float _AnimationSpeed = 1.0f;
    float _AnimationNormalizedTime = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};

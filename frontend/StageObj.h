#pragma once
#include "engine/core/Component.h"

// A tappable object on a stage: the stage's tap routing sends it the message "EvMouseLBClick" when a
// tap ray hits its collider (the hit point, when given, is not read).
class StageObj : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& b) { b.Message("EvMouseLBClick", &StageObj::EvMouseLBClick); }

    virtual void EvMouseLBClick() {}
};

#pragma once
#include "engine/core/Component.h"

// A holder that tidies itself away: every frame it destroys its inactive children, and once it has
// no child left it destroys its own object.
class NoChildsHarakiri : public engine::Component {
public:
    static void Describe(engine::TypeBuilder&) {}
    void Update() override;
};

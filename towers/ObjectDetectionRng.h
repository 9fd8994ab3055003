#pragma once
#include "engine/core/Component.h"

// Relays the trigger contacts of its own object's colliders to its parent object: the components
// of the parent get the entry and stay contacts as if they were their own. No state.
class ObjectDetectionRng : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
};

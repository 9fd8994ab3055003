#pragma once
#include "engine/core/Component.h"

// Puts its object at the stage height (HelperClass::CalcPosY) when it starts. Without a stage
// geometry manager in the scene it logs an error and leaves the object where it is.
class AutoStartPlaceObj : public engine::Component {
public:
    void Start() override;
};

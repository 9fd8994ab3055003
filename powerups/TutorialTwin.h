#pragma once
#include "powerups/TutorialGeneral.h"

// The talk of the stage that brings the twin tower: the same script as the general's.
class TutorialTwin : public TutorialGeneral {
public:
    static void Describe(engine::TypeBuilder& b) { TutorialGeneral::Describe(b); }
};

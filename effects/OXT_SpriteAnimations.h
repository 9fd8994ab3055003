#pragma once
#include "effects/SheetClipAnimator.h"

// Sprite-sheet clips with random loop counts and an end action (see SheetClipAnimator).
class OXT_SpriteAnimations : public SheetClipAnimator {
public:
    static void Describe(engine::TypeBuilder& b) { SheetClipAnimator::Describe(b); }

protected:
    const char* animatorName() const override { return "OXT_SpriteAnimations"; }
};

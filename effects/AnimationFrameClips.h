#pragma once
#include "effects/SheetClipAnimator.h"

// The same sprite-sheet clip player as OXT_SpriteAnimations, under its own name.
class AnimationFrameClips : public SheetClipAnimator {
public:
    static void Describe(engine::TypeBuilder& b) { SheetClipAnimator::Describe(b); }

protected:
    const char* animatorName() const override { return "AnimationFrameClips"; }
};

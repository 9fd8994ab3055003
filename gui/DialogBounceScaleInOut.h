#pragma once
#include "engine/math/AnimationCurve.h"
#include "gui/DialogScaleInOut.h"

// The scale transition with a bounce: while showing the scale follows `_BounceAnim`(t / T) (a
// curve that may overshoot 1); hiding is linear from whatever size is shown when it begins.
// Visible in every state but hidden; after hiding the object is made inactive.
class DialogBounceScaleInOut : public DialogScaleInOut {
public:
    // ---- designer-set ----
    engine::AnimationCurve _BounceAnim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    static void Describe(engine::TypeBuilder& b);

protected:
    Rules rules() const override {
        Rules r;
        r.visibleWhileHiding = true;
        r.deactivateAfterHide = true;
        r.curveShapesShowOnly = true;
        return r;
    }
    float ShowShape(float x) const override { return _BounceAnim.Evaluate(x); }
};

#pragma once
#include "gui/DialogMoveFromTo.h"

// The move transition whose curve shapes only the showing: position = from + (to - from) * f with
// f = `_Anim`(t / T) while showing and t / T while hiding (a hide during showing starts from the
// place shown then). The first state is applied when the object starts.
class DialogMoveFromToLinear : public DialogMoveFromTo {
public:
    void SetPos(float fPos) override;

protected:
    Rules rules() const override {
        Rules r = DialogMoveFromTo::rules();
        r.curveShapesShowOnly = true;
        r.firstStateAtStart = true;
        return r;
    }
    float ShowShape(float x) const override { return _Anim.Evaluate(x); }
};

#pragma once
#include "gui/DialogMoveFromTo.h"

// The move transition in local positions (relative to the parent): position = from + (to - from)
// * `_Anim`(t / T). The first state is applied when the object starts.
class DialogLocalMoveFromTo : public DialogMoveFromTo {
protected:
    Rules rules() const override {
        Rules r = DialogMoveFromTo::rules();
        r.firstStateAtStart = true;
        return r;
    }
    engine::Vector3 Position() const override;
    void Place(const engine::Vector3& p) override;
};

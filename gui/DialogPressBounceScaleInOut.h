#pragma once
#include "gui/DialogBounceScaleInOut.h"

// The bounce transition that grows only while a finger (or the left mouse button) is held: in a
// frame of showing without the button held or pressed it turns into a hide. Visible while showing
// or shown. Reset jumps to hidden (timer 0, scale 0, object inactive).
class DialogPressBounceScaleInOut : public DialogBounceScaleInOut {
public:
    void Reset() override { SetVisible(false); }

protected:
    Rules rules() const override {
        Rules r = DialogBounceScaleInOut::rules();
        r.visibleWhileHiding = false;
        return r;
    }
    bool CanAdvanceShowing() const override;
};

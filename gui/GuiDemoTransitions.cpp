/*
 * Toggles a set of sample transitions together from one button and closes the window from another.
 */
#include "gui/GuiDemoTransitions.h"

#include "gui/DialogInOut.h"

void GuiDemoTransitions::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_Samples", &GuiDemoTransitions::_Samples);
}

void GuiDemoTransitions::ButtonPressed(const std::string& strName) {
    if (strName == "ButtonClose") {
        Visible(false);
        return;
    }
    if (strName != "ButtonPlay") return;
    bool anyShown = false;
    // One shown sample is enough to hide them all: with two of three shown, all three end up
    // hidden.
    for (const auto& h : _Samples)
        if (const DialogInOut* s = h.Get(); s && s->Visible()) anyShown = true;
    for (const auto& h : _Samples)
        if (DialogInOut* s = h.Get()) s->Visible(!anyShown);
}

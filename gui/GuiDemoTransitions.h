#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "gui/TDialog.h"

class DialogInOut;

// The GUI showcase's transitions window: its button "ButtonPlay" shows every sample transition
// when they are hidden and hides them when they are shown, so each kind can be watched side by
// side; "ButtonClose" and the back key close the window.
class GuiDemoTransitions : public TDialog {
public:
    // ---- designer-set ----
    std::vector<engine::Handle<DialogInOut>> _Samples;

    static void Describe(engine::TypeBuilder& b);
    void ButtonPressed(const std::string& strName) override;
    void EvKeyESCPressed() override { Visible(false); }
};

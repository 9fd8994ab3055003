#pragma once
#include "engine/core/Component.h"

// A pane shown and hidden by activating its object. `DrawGizmos` is an editing aid (an outline of
// its 10 x 10 plane) that the running game never draws.
class GUIPane : public engine::Component {
public:
    // ---- designer-set ----
    bool DrawGizmos = false;

    static void Describe(engine::TypeBuilder& b) { b.Field("DrawGizmos", &GUIPane::DrawGizmos); }

    void Show();
    void Close();
};

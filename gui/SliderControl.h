#pragma once
#include "gui/GUIPlaneObject.h"
#include "foundation/Delegate.h"

// A vertical slider on a screen rectangle (GUIPlaneObject): a finger that lands inside the
// rectangle drags `Value` by its vertical movement over the rectangle's height, within 0..1.
// ValueChanged is raised in frames where the value really changed.
class SliderControl : public GUIPlaneObject {
public:
    using SliderValueChanged = Delegate<SliderControl*>;

    // ---- designer-set ----
    float Value = 1.0f;

    SliderValueChanged ValueChanged;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gui/ControlFinger.h"
#include "foundation/Delegate.h"

namespace engine {
class BoxCollider;
class Camera;
} // namespace engine

// A vertical slider on a box collider: a finger that lands on the box (ray through the camera of
// the object "GUICamera", or the main camera when there is none) drags `Value` by its vertical
// movement over the box's height, within 0..1. ValueChanged is raised in frames where the value
// really changed.
class GUICtrlScreenSlider : public engine::Component {
public:
    using SliderValueChanged = Delegate<GUICtrlScreenSlider*>;

    // ---- designer-set ----
    float Value = 1.0f;

    SliderValueChanged ValueChanged;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

private:
    ControlFinger m_Finger;
    engine::Handle<engine::Camera> m_Camera;
    engine::Handle<engine::BoxCollider> m_Collider;
};

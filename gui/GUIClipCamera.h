#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

// Clips what a second GUI camera draws to a rectangle of the GUI: the camera on this object shows
// the `_Size` (local units, scaled with the object) area centred on this object, at the very place
// the main GUI camera `_GuiCamera` shows it, and draws nothing outside it. Put the scrolling content
// of a list on a layer only this camera draws. It follows the object, its scale and the window's
// size every frame.
class GUIClipCamera : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::Camera> _GuiCamera;
    engine::Vector2 _Size = engine::Vector2(100.0f, 100.0f);

    static void Describe(engine::TypeBuilder& b);
    void LateUpdate() override;
    // Sets the camera's rectangle, size and depth position now.
    void Fit();
};

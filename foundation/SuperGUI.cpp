/*
 * Describes the layer's settings for the engine under their field names and finds the camera on
 * waking; with no holder `_uiCamera` keeps its value, and a holder without a camera sets it to
 * null.
 */
#include "foundation/SuperGUI.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void SuperGUI::Describe(engine::TypeBuilder& b) {
    b.Field("DrawDepth", &SuperGUI::DrawDepth);
    b.Field("_uiCameraHolder", &SuperGUI::_uiCameraHolder);
    b.Field("_xOffset", &SuperGUI::_xOffset);
    b.Field("_yOffset", &SuperGUI::_yOffset);
    b.Field("_screenResolution", &SuperGUI::_screenResolution);
}

void SuperGUI::Awake() {
    engine::GameObject* holder = _uiCameraHolder.Get();
    if (!holder) return;
    engine::Camera* camera = holder->GetComponent<engine::Camera>();
    _uiCamera = camera;
    if (camera) camera->SetEnabled(true);
}

/*
 * Matches the camera on this object to the GUI camera, so that the area around the object appears
 * in the same part of the window under both. Fit runs in each LateUpdate and reads the object's
 * transform before it writes the depth back at the end. Without a camera here or a GUI camera set,
 * it changes nothing.
 */
#include "gui/GUIClipCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"

void GUIClipCamera::Describe(engine::TypeBuilder& b) {
    b.Field("_GuiCamera", &GUIClipCamera::_GuiCamera);
    b.Field("_Size", &GUIClipCamera::_Size);
}

void GUIClipCamera::LateUpdate() { Fit(); }

void GUIClipCamera::Fit() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    const engine::Camera* gui = _GuiCamera.Get();
    if (!cam || !gui) return;
    engine::Transform* t = transform();
    const engine::Vector3 scale = t->lossyScale();
    const float w = _Size.x * scale.x;
    const float h = _Size.y * scale.y;
    engine::Vector3 centre = t->position();
    const engine::Vector3 lo = gui->WorldToViewportPoint(engine::Vector3(centre.x - w / 2, centre.y - h / 2, centre.z));
    const engine::Vector3 hi = gui->WorldToViewportPoint(engine::Vector3(centre.x + w / 2, centre.y + h / 2, centre.z));
    const engine::Rect guiRect = gui->rect();
    // Viewport points are relative to the GUI camera's own rectangle, so they are mapped into the
    // window. With that rectangle at x 0.1 and width 0.8, the points 0.25 and 0.75 become 0.3 and
    // 0.7.
    const float x0 = guiRect.x + lo.x * guiRect.width, x1 = guiRect.x + hi.x * guiRect.width;
    const float y0 = guiRect.y + lo.y * guiRect.height, y1 = guiRect.y + hi.y * guiRect.height;
    cam->orthographic = true;
    cam->orthographicSize = std::max(h / 2.0f, 0.001f);
    cam->SetRect(engine::Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)));
    cam->SetAspect(h > 0.0f ? w / h : 1.0f);
    // Looks from where the GUI camera looks from, so near and far agree.
    centre.z = gui->transform()->position().z;
    t->SetPosition(centre);
}

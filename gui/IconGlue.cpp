/*
 * Places an object so that an edge of its renderer's bounds meets a screen edge, plus an offset.
 * Awake does this once and then disables the component, so a later change of screen size is not
 * followed unless Glue is called again.
 */
#include "gui/IconGlue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

void IconGlue::Describe(engine::TypeBuilder& b) {
    b.Field("GUICamera", &IconGlue::GUICamera);
    b.Field("Vertical", &IconGlue::Vertical);
    b.Field("Horizontal", &IconGlue::Horizontal);
    b.Field("_Offset", &IconGlue::_Offset);
    b.Field("_OffsetInGuiUnits", &IconGlue::_OffsetInGuiUnits);
}

void IconGlue::Awake() {
    Glue();
    SetEnabled(false);
}

void IconGlue::Glue() {
    const engine::Camera* cam = GUICamera.Get();
    const engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!cam || !r) {
        engine::Log::Error("IconGlue " + gameObject()->Path() + ": needs a GUICamera and a renderer on the object",
                           gameObject());
        return;
    }
    engine::Transform* t = transform();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Moves the object along one axis so that the bounds' edge point lands on the screen line.
    const auto glueAxis = [&](int axis, bool useMax, float screenCoord) {
        const engine::Bounds b = r->bounds();
        const engine::Vector3 edge = useMax ? b.max() : b.min();
        // Only one coordinate of this point is replaced; the depth is kept so that the way back to
        // world space lands at the same distance from the camera.
        engine::Vector3 screen = cam->WorldToScreenPoint(edge);
        if (axis == 1) screen.y = screenCoord;
        else screen.x = screenCoord;
        const engine::Vector3 world = cam->ScreenToWorldPoint(screen);
        engine::Vector3 p = t->position();
        // Moves by the difference, as the pivot need not lie on the edge: an edge at 4 with its
        // target at 5 shifts the object by 1.
        if (axis == 1) p.y += world.y - edge.y;
        else p.x += world.x - edge.x;
        t->SetPosition(p);
    };
    engine::Vector2 offset = _Offset;
    if (_OffsetInGuiUnits) {
        // Pixels per GUI unit, read off the camera at the object.
        const engine::Vector3 at = t->position();
        const engine::Vector3 a = cam->WorldToScreenPoint(at);
        const engine::Vector3 b = cam->WorldToScreenPoint(at + engine::Vector3(1.0f, 1.0f, 0.0f));
        // If one unit spans 50 pixels, an offset of 0.2 becomes 10 pixels.
        offset = engine::Vector2(_Offset.x * (b.x - a.x), _Offset.y * (b.y - a.y));
    }
    // At the far edges a negative offset moves the object inwards, at the near edges a positive
    // one. Other enum values leave that axis untouched.
    if (Vertical == eLepyVertical::Gora) glueAxis(1, true, h + offset.y);
    else if (Vertical == eLepyVertical::Dol) glueAxis(1, false, offset.y);
    if (Horizontal == eLepyHorizontal::Prawo) glueAxis(0, true, w + offset.x);
    else if (Horizontal == eLepyHorizontal::Lewo) glueAxis(0, false, offset.x);
}

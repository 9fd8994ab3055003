/*
 * Moves one texture layer across up to three renderers in step. The main plane's material holds
 * the running offset, which Update reads back, advances and copies to the side planes, so without
 * a main plane nothing moves.
 */
#include "effects/ChmurkoShift.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void ChmurkoShift::Describe(engine::TypeBuilder& b) {
    b.Field("_MainPlane", &ChmurkoShift::_MainPlane);
    b.Field("_DostawkaL", &ChmurkoShift::_DostawkaL);
    b.Field("_DostawkaR", &ChmurkoShift::_DostawkaR);
    b.Field("_ShiftSpeed", &ChmurkoShift::_ShiftSpeed);
}

void ChmurkoShift::Awake() {
    if (!_MainPlane)
        engine::Log::Error("ChmurkoShift: no main plane (_MainPlane) for " + gameObject()->Path(), gameObject());
}

void ChmurkoShift::Update() {
    engine::Renderer* main = _MainPlane.Get();
    if (!main) return;
    engine::Vector2 o = main->material()->GetTextureOffset(kLayer) + _ShiftSpeed * engine::Time::deltaTime();
    // Taking off a whole tile looks the same on a repeating texture and keeps the number small:
    // 1.02 becomes 0.02, -1.02 becomes -0.02. It is done once, which is enough for steps under one
    // tile a frame.
    for (float* c : {&o.x, &o.y}) {
        if (*c > 1.0f) *c -= 1.0f;
        if (*c < -1.0f) *c += 1.0f;
    }
    main->material()->SetTextureOffset(kLayer, o);
    if (engine::Renderer* r = _DostawkaR.Get()) r->material()->SetTextureOffset(kLayer, o);
    if (engine::Renderer* l = _DostawkaL.Get())
        l->material()->SetTextureOffset(kLayer, o - engine::Vector2(kLeftLag, 0.0f));
}

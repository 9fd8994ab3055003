#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// A screen-space picture element for hit tests: `pixelInset` is its rectangle in screen pixels
// (x, y from the bottom-left, width, height). It draws nothing itself; a quad or text shows it.
class GUITexture : public engine::Component {
public:
    // ---- designer-set ----
    engine::Vector4 pixelInset;

    static void Describe(engine::TypeBuilder& b) { b.Field("pixelInset", &GUITexture::pixelInset); }

    // True when the screen point lies in the rectangle (edges included) and the element is active.
    bool HitTest(const engine::Vector3& screenPosition) const;
};

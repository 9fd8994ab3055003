/*
 * Computes corner positions, UVs and clamped colours for GUI quads without keeping state; corners
 * and UVs share one index order.
 */
#include "gui/GuiQuadGeometry.h"

#include "engine/math/Mathf.h"

std::array<engine::Vector3, 4> GuiQuadGeometry::Corners(int anchor, const engine::Vector2& position,
                                                        const engine::Vector2& size) {
    const float w = size.x;
    const float h = size.y;
    float px = position.x;
    float py = position.y;
    // Moves the point from the anchor to the top-left corner. A 4 by 2 quad centred on (0, 0)
    // starts at (-2, 1) and ends at (2, -1).
    switch (anchor) {
    case 1: px -= w; break;
    case 2: py += h; break;
    case 3:
        px -= w;
        py += h;
        break;
    case 4:
        px -= w / 2.0f;
        py += h / 2.0f;
        break;
    default: break;
    }
    return {engine::Vector3(px, py, 0.0f), engine::Vector3(px + w, py, 0.0f), engine::Vector3(px + w, py - h, 0.0f),
            engine::Vector3(px, py - h, 0.0f)};
}

std::array<engine::Vector2, 4> GuiQuadGeometry::UVs(const engine::Vector2& s, const engine::Vector2& e) {
    // Only v is flipped: a top-down 0.25 becomes 0.75.
    return {engine::Vector2(s.x, 1.0f - s.y), engine::Vector2(e.x, 1.0f - s.y), engine::Vector2(e.x, 1.0f - e.y),
            engine::Vector2(s.x, 1.0f - e.y)};
}

engine::Color GuiQuadGeometry::Clamped(const engine::Color& c) {
    using engine::Mathf;
    return engine::Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a));
}

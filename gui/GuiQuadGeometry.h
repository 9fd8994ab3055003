#pragma once
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// The geometry the GUI quads share (FastGUITextureC, GUIQuad, the bars).
class GuiQuadGeometry {
public:
    GuiQuadGeometry() = delete;

    // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left (x right, y up, z 0) of a quad
    // `size` wide and high whose point named by `anchor` (0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right, 4 centre; anything else counts as top-left) sits at `position`.
    static std::array<engine::Vector3, 4> Corners(int anchor, const engine::Vector2& position,
                                                  const engine::Vector2& size);
    // The UVs of the picture rectangle uvStart (top-left) .. uvEnd (bottom-right), given top-down,
    // in corner order and bottom-up texture space.
    static std::array<engine::Vector2, 4> UVs(const engine::Vector2& uvStart, const engine::Vector2& uvEnd);
    // Each channel clamped to 0..1, as a mesh stores it.
    static engine::Color Clamped(const engine::Color& c);
};

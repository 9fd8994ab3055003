#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/RenderRegistry.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/TextureBinder.h"

namespace engine::sdl {

// Draws the immediate-mode list over the world, in the order recorded, without depth: boxes,
// buttons and text fields as flat panels with a one-pixel frame (lighter while hovered, darker
// while pressed, a bright frame and a caret on the focused field), text as glyph quads over the
// font atlas laid out like TextMesh (lines by the font's line height, aligned in the rectangle by
// the command's anchor, inside a small padding), textures stretched over their rectangle.
class GuiDrawer {
public:
    static constexpr float kPadding = 4.0f; // pixels between a panel's edge and its text
    static constexpr float kFrameWidth = 1.0f;
    static constexpr float kCaretWidth = 1.0f;

    // Panel colours before the command's background colour tints them.
    static constexpr Color kBoxFill{0.12f, 0.12f, 0.12f, 0.78f};
    static constexpr Color kButtonFill{0.28f, 0.28f, 0.30f, 0.92f};
    static constexpr Color kButtonHover{0.38f, 0.38f, 0.42f, 0.95f};
    static constexpr Color kButtonPressed{0.18f, 0.18f, 0.20f, 0.95f};
    static constexpr Color kFieldFill{0.06f, 0.06f, 0.06f, 0.92f};
    static constexpr Color kFrame{0.55f, 0.55f, 0.58f, 1.0f};
    static constexpr Color kFocusFrame{0.55f, 0.75f, 1.0f, 1.0f};

    // Appends the commands to `frame` for a screen of the size in pixels; counts guiCommands.
    void Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
               const std::vector<ImmediateGui::Command>& commands, RenderRegistry::Stats& stats);

private:
    void Panel(const Rect& r, const Color& fill, const Color& frame);
    // Lays out and appends `text`; returns the right end of the last line (for a caret) in GUI
    // pixels.
    Vector2 Text(const ImmediateGui::Command& c, const Rect& r, float padding);
    void Quad(const Rect& r, const Color& color, std::uint32_t texture, const Rect& uv);

    DrawFrame* m_frame = nullptr;
    TextureBinder* m_textures = nullptr;
    PixelRect m_viewport;
    float m_width = 1;
    float m_height = 1;
};

} // namespace engine::sdl

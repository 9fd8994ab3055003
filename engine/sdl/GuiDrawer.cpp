/*
 * Turns GUI commands, given in pixels from the top-left corner, into alpha-blended quads in clip
 * space. Build makes two passes: the first rasterises the glyphs, the second dispatches on the
 * command kind to Panel, Text and Quad, and all drawing ends in Quad, which appends to the frame.
 * Build stores the frame, the binder and the screen size in members before any drawing, and the
 * helpers depend on them; the two pointers are valid only until Build returns.
 */
#include "engine/sdl/GuiDrawer.h"

#include <cmath>
#include <string>

#include "engine/render/Font.h"

namespace engine::sdl {

namespace {

// Corners run top left, top right, bottom right, bottom left; the two triangles share the diagonal
// from 0 to 2.
constexpr std::uint32_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
constexpr int kAnchorColumns = 3; // TextAnchor runs left/centre/right within each row

std::shared_ptr<Font> FontOf(const ImmediateGui::Command& c) { return c.font ? c.font : Font::Default(); }

int SizeOf(const ImmediateGui::Command& c) { return Font::ClampSize(c.fontSize > 0 ? c.fontSize : Font::kDefaultSize); }

bool HasText(const ImmediateGui::Command& c) { return c.kind != ImmediateGui::CommandKind::Texture && !c.text.empty(); }

// The text split at '\n', each line without '\r'.
std::vector<std::string_view> Lines(std::string_view text) {
    // There is always at least one line: an empty text gives one empty line, and "a\n" gives "a"
    // and an empty one. The views point into the text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

void GuiDrawer::Quad(const Rect& r, const Color& color, std::uint32_t texture, const Rect& uv) {
    // Also drops frame strips that come out empty, such as the sides of a panel two pixels high.
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    // Pixels to clip space with y turned over: on an 800 x 600 screen, x 200 becomes -0.5 and y
    // 150 becomes 0.5.
    const float x0 = 2.0f * r.xMin() / m_width - 1.0f, x1 = 2.0f * r.xMax() / m_width - 1.0f;
    const float yTop = 1.0f - 2.0f * r.yMin() / m_height, yBottom = 1.0f - 2.0f * r.yMax() / m_height;
    // The greatest v goes to the top edge, as texture rows run from the bottom up while GUI y runs
    // down.
    const float u0 = uv.xMin(), u1 = uv.xMax(), vBottom = uv.yMin(), vTop = uv.yMax();
    DrawVertex v[4];
    const float pos[4][4] = {
        {x0, yTop, u0, vTop}, {x1, yTop, u1, vTop}, {x1, yBottom, u1, vBottom}, {x0, yBottom, u0, vBottom}};
    for (int i = 0; i < 4; ++i) {
        v[i].x = pos[i][0];
        v[i].y = pos[i][1];
        v[i].u = pos[i][2];
        v[i].v = pos[i][3];
        v[i].r = color.r;
        v[i].g = color.g;
        v[i].b = color.b;
        v[i].a = color.a;
    }
    DrawState state;
    state.texture = texture;
    state.blend = BlendMode::Alpha;
    state.depthTest = false;
    state.depthWrite = false;
    m_frame->AddTriangles(m_viewport, state, v, 4, kQuadIndices, 6);
}

void GuiDrawer::Panel(const Rect& r, const Color& fill, const Color& frame) {
    const Rect whole(0, 0, 1, 1);
    Quad(r, fill, 0, whole);
    const float w = kFrameWidth;
    Quad(Rect(r.x, r.y, r.width, w), frame, 0, whole);
    Quad(Rect(r.x, r.y + r.height - w, r.width, w), frame, 0, whole);
    // The sides stop short of the top and bottom strips, so that a translucent frame is not
    // blended twice at the corners.
    Quad(Rect(r.x, r.y + w, w, r.height - 2 * w), frame, 0, whole);
    Quad(Rect(r.x + r.width - w, r.y + w, w, r.height - 2 * w), frame, 0, whole);
}

Vector2 GuiDrawer::Text(const ImmediateGui::Command& c, const Rect& r, float padding) {
    std::shared_ptr<Font> font = FontOf(c);
    if (!font) return {r.x + padding, r.y + padding};
    const int size = SizeOf(c);
    const Font::LineMetrics metrics = font->GetLineMetrics(size);
    const std::vector<std::string_view> lines = Lines(c.text);
    // With ascender 12, descender -3, line height 16 and three lines, this is 15 + 32 = 47 pixels.
    // Lines never returns an empty list, so size() - 1 cannot wrap.
    const float blockHeight =
        metrics.ascender - metrics.descender + static_cast<float>(lines.size() - 1) * metrics.lineHeight;

    const int anchor = static_cast<int>(c.alignment);
    // Anchor 5, for example, gives column 2 and row 1: right-aligned, centred vertically.
    const int column = anchor % kAnchorColumns, row = anchor / kAnchorColumns;
    float top = r.y + padding;
    if (row == 1) top = r.y + (r.height - blockHeight) * 0.5f;
    if (row == 2) top = r.y + r.height - padding - blockHeight;

    const std::uint32_t atlas = m_textures->Bind(font->atlas());
    Vector2 end(r.x + padding, top);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineWidth = font->MeasureLine(lines[i], size);
        float pen = r.x + padding;
        if (column == 1) pen = r.x + (r.width - lineWidth) * 0.5f;
        if (column == 2) pen = r.x + r.width - padding - lineWidth;
        const float baseline = std::round(top + metrics.ascender + static_cast<float>(i) * metrics.lineHeight);
        uint32_t previous = 0;
        for (uint32_t cp : Font::DecodeUtf8(lines[i])) {
            // Zero means no glyph came before on this line, so kerning never reaches across a line
            // break.
            if (previous) pen += font->GetKerning(previous, cp, size);
            const Font::Glyph& g = font->GetGlyph(cp, size);
            if (g.width > 0 && g.height > 0) {
                // Only the drawn box is rounded to whole pixels; the pen keeps its fraction, so
                // rounding errors do not add up along the line.
                Rect box(std::round(pen) + static_cast<float>(g.bearingX), baseline - static_cast<float>(g.bearingY),
                         static_cast<float>(g.width), static_cast<float>(g.height));
                Quad(box, c.textColor, atlas, font->GlyphUV(g));
            }
            pen += g.advance;
            previous = cp;
        }
        // The top of the line, not its baseline, so the caret can hang down from it.
        end = Vector2(pen, baseline - metrics.ascender);
    }
    return end;
}

void GuiDrawer::Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
                      const std::vector<ImmediateGui::Command>& commands, RenderRegistry::Stats& stats) {
    // Quad divides by the screen size, so an empty screen must stop here.
    if (commands.empty() || screenWidth <= 0 || screenHeight <= 0) return;
    m_frame = &frame;
    m_textures = &textures;
    m_viewport = {0, 0, screenWidth, screenHeight};
    m_width = static_cast<float>(screenWidth);
    m_height = static_cast<float>(screenHeight);

    // Rasterise every glyph first: a growing atlas moves the UVs of glyphs placed before.
    for (const ImmediateGui::Command& c : commands) {
        if (!HasText(c)) continue;
        // Uses the same font and size as Text will, so that the layout asks for glyphs already
        // rasterised here.
        if (std::shared_ptr<Font> font = FontOf(c))
            for (uint32_t cp : Font::DecodeUtf8(c.text)) font->GetGlyph(cp, SizeOf(c));
    }

    const Rect whole(0, 0, 1, 1);
    for (const ImmediateGui::Command& c : commands) {
        ++stats.guiCommands;
        const Rect& r = c.rect;
        switch (c.kind) {
        case ImmediateGui::CommandKind::Box:
            Panel(r, kBoxFill * c.backgroundColor, kFrame * c.backgroundColor);
            if (HasText(c)) Text(c, r, kPadding);
            break;
        case ImmediateGui::CommandKind::Button: {
            const Color& fill = c.pressed ? kButtonPressed : (c.hovered ? kButtonHover : kButtonFill);
            Panel(r, fill * c.backgroundColor, kFrame * c.backgroundColor);
            if (HasText(c)) Text(c, r, kPadding);
            break;
        }
        case ImmediateGui::CommandKind::TextField: {
            Panel(r, kFieldFill * c.backgroundColor, (c.focused ? kFocusFrame : kFrame) * c.backgroundColor);
            if (!HasText(c) && !c.focused) break;
            // An empty text lays out as one empty line: the caret lands where typing starts.
            const Vector2 caret = Text(c, r, kPadding);
            if (c.focused) {
                std::shared_ptr<Font> font = FontOf(c);
                // Without a font Text returns the padded corner, and the caret fills the field's
                // inner height.
                const float lineHeight = font ? font->GetLineMetrics(SizeOf(c)).lineHeight : r.height - 2 * kPadding;
                Quad(Rect(std::round(caret.x) + 1, caret.y, kCaretWidth, lineHeight), c.textColor, 0, whole);
            }
            break;
        }
        case ImmediateGui::CommandKind::Label:
            if (HasText(c)) Text(c, r, 0.0f);
            break;
        case ImmediateGui::CommandKind::Texture:
            if (c.texture) Quad(r, c.backgroundColor, textures.Bind(c.texture), whole);
            break;
        }
    }
    m_frame = nullptr;
    m_textures = nullptr;
}

} // namespace engine::sdl

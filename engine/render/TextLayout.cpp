/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The first walks the code points and
 * records each visible glyph's pen position and line, along with the line widths. The second
 * places the quads, which has to wait because alignment and anchoring depend on the widest line
 * and the line count. UVs are read only after every glyph has been requested, and the atlas
 * version is stored with them.
 */
#include "engine/render/TextLayout.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr uint32_t kNewline = '\n';
constexpr uint32_t kReturn = '\r';
constexpr uint32_t kTab = '\t';
constexpr uint32_t kSpace = ' ';
constexpr float kHalf = 0.5f;
} // namespace

float TextLayout::AnchorShareX(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return kHalf;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float TextLayout::AnchorShareY(TextAnchor a) {
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return kHalf;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float TextLayout::AlignmentShare(TextAlignment a) {
    switch (a) {
    case TextAlignment::Center: return kHalf;
    case TextAlignment::Right: return 1.0f;
    default: return 0.0f;
    }
}

TextLayout::Result TextLayout::Layout(Font& font, std::string_view utf8, const Params& params) {
    Result r;
    Layout(font, utf8, params, r);
    return r;
}

void TextLayout::Layout(Font& font, std::string_view utf8, const Params& params, Result& out) {
    out.quads.clear();
    const int size = Font::ClampSize(params.size);
    const Font::LineMetrics lm = font.GetLineMetrics(size);
    const float step = lm.lineHeight * params.lineSpacing;
    // A tab is a fixed advance, not a jump to the next column stop. A negative tabSize counts as
    // 0.
    const float tabAdvance = font.GetGlyph(kSpace, size).advance * static_cast<float>(Mathf::Max(params.tabSize, 0));

    // Pass 1: pen positions (pixels from each line's start) and line widths. The glyphs are all
    // rasterised here, so the atlas does not change afterwards.
    struct Placed {
        // Held while later glyphs are fetched, so this relies on the font keeping its glyph
        // records in place.
        const Font::Glyph* glyph;
        float x;
        int line;
    };
    std::vector<Placed> placed;
    // Starting with one line makes empty text count as one line, and "a\n" as two.
    std::vector<float> widths(1, 0.0f);
    float pen = 0.0f;
    uint32_t prev = 0;
    for (uint32_t cp : Font::DecodeUtf8(utf8)) {
        if (cp == kReturn) continue;
        if (cp == kNewline) {
            widths.back() = pen;
            widths.push_back(0.0f);
            pen = 0.0f;
            // Clearing prev stops kerning from being applied across a line break; the tab branch
            // does the same.
            prev = 0;
            continue;
        }
        if (cp == kTab) {
            pen += tabAdvance;
            prev = 0;
            continue;
        }
        // Kerning moves the pen before the glyph is placed, so it shifts this glyph and all that
        // follow on the line.
        if (prev) pen += font.GetKerning(prev, cp, size);
        const Font::Glyph& g = font.GetGlyph(cp, size);
        // A glyph without pixels, such as a space, gets no quad but still advances the pen and
        // takes part in kerning.
        if (g.width > 0 && g.height > 0) placed.push_back(Placed{&g, pen, static_cast<int>(widths.size() - 1)});
        pen += g.advance;
        prev = cp;
    }
    widths.back() = pen;
    out.lines = static_cast<int>(widths.size());

    float blockW = 0.0f;
    for (float w : widths) blockW = Mathf::Max(blockW, w);
    const float blockH = (lm.ascender - lm.descender) + static_cast<float>(out.lines - 1) * step;
    // For a block 100 wide and 40 high, MiddleCenter gives left = -50 and top = 20, so the block
    // spans y from -20 to 20. UpperLeft gives 0 and 0, with the block reaching down to -40.
    const float left = -blockW * AnchorShareX(params.anchor);
    const float top = blockH * AnchorShareY(params.anchor);
    const float align = AlignmentShare(params.alignment);
    out.block = Rect(left, top - blockH, blockW, blockH);

    // Pass 2: quads.
    out.quads.reserve(placed.size());
    for (const Placed& p : placed) {
        const Font::Glyph& g = *p.glyph;
        const float lineX = left + (blockW - widths[static_cast<size_t>(p.line)]) * align;
        const float baseline = top - lm.ascender - static_cast<float>(p.line) * step;
        Quad q;
        q.codePoint = g.codePoint;
        // bearingY is the glyph's top above the baseline, so subtracting the height gives its
        // lower edge: bearingY 10 and height 13 put it 3 pixels below the baseline.
        q.position =
            Rect(lineX + p.x + static_cast<float>(g.bearingX), baseline + static_cast<float>(g.bearingY - g.height),
                 static_cast<float>(g.width), static_cast<float>(g.height));
        q.uv = font.GlyphUV(g);
        out.quads.push_back(q);
    }
    out.atlasVersion = font.atlasVersion();
}

} // namespace engine

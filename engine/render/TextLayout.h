#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"

namespace engine {

// Lays text out as glyph quads over a font's atlas, in font pixels with y up, relative to an
// anchor point. TextMesh (scaled to world units) and the backend's immediate-mode text use the same
// layout, so what a headless run measures is what the window draws.
//
// "\n" starts a line, "\r" is ignored, a tab advances tabSize spaces. Each line is as wide as its
// advances plus kerning; lines are aligned within the block (as wide as the widest line); the block
// is ascender - descender + (lines - 1) * lineHeight * lineSpacing high; the anchor names the
// block's point that sits at (0, 0).
class TextLayout {
public:
    static constexpr int kDefaultTabSize = 4;

    struct Params {
        int size = 0; // pixels (0: Font::kDefaultSize)
        float lineSpacing = 1.0f;
        int tabSize = kDefaultTabSize;
        TextAnchor anchor = TextAnchor::UpperLeft;
        TextAlignment alignment = TextAlignment::Left;
    };
    struct Quad {
        Rect position; // pixels, y up, relative to the anchor point (x, y = lower-left)
        Rect uv;       // in the atlas as it was when the layout finished
        uint32_t codePoint = 0;
    };
    struct Result {
        std::vector<Quad> quads; // glyphs with pixels (spaces have none)
        Rect block;              // the layout block, y up, relative to the anchor point
        int lines = 1;
        uint64_t atlasVersion = 0; // the atlas version the UVs belong to
    };

    static Result Layout(Font& font, std::string_view utf8, const Params& params);
    static void Layout(Font& font, std::string_view utf8, const Params& params, Result& out);

    // Horizontal share of the block left of the anchor point (0, 0.5, 1) and vertical share above
    // it (0 upper, 0.5 middle, 1 lower).
    static float AnchorShareX(TextAnchor a);
    static float AnchorShareY(TextAnchor a);
    static float AlignmentShare(TextAlignment a);
};

} // namespace engine

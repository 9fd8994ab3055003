#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"

namespace engine {

// Text drawn in the world: glyph quads over the font's atlas, built in the core so a headless run
// measures exactly what the window draws. The text object's renderer is the TextMesh itself
// (GetComponent<Renderer>() finds it); it draws with its material, or the font's material (the
// atlas, alpha blended) when it has none, and tints vertices with `color`.
//
// Size: the font is rasterised at fontSize pixels (0: Font::kDefaultSize), and one of those pixels
// is characterSize * 0.1 world units. So a line of a fontSize-pixel font is
// fontSize * characterSize * 0.1 units per em, and lines step by the font's line height times
// lineSpacing. Local space: x to the right, y up, the glyphs at z = 0 facing -z (towards a
// camera looking down +z).
//
// Layout is TextLayout's: "\n" starts a new line, "\r" is ignored, a tab advances tabSize spaces.
// Lines are aligned (Left/Center/Right) within the block, whose width is the widest line (sum of
// advances and kerning); the block's height is ascender - descender + (lines - 1) * line step. The
// anchor point of that block sits at the local origin. Rich-text markup is not interpreted; the
// text is drawn as written.
//
// The mesh is rebuilt only when the text, a layout property, the font or its atlas changed.
//
// Data fields: "text", "font" (a font name), "fontSize", "characterSize", "lineSpacing",
// "anchor" (number), "alignment" (number), "tabSize", "color", "richText", "offsetZ".
class TextMesh : public Renderer {
public:
    static constexpr float kPixelsToUnits = 0.1f;
    static constexpr int kDefaultTabSize = TextLayout::kDefaultTabSize;

    static void Describe(TypeBuilder& b);

    TextMesh();

    const std::string& text() const { return m_text; }
    void SetText(std::string t) { m_text = std::move(t); }
    // The font in use: the one set, or the default font.
    const std::shared_ptr<Font>& font() const;
    void SetFont(std::shared_ptr<Font> f) { m_font = std::move(f); }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int s) { m_fontSize = s; }
    float characterSize() const { return m_characterSize; }
    void SetCharacterSize(float s) { m_characterSize = s; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }
    TextAnchor anchor() const { return m_anchor; }
    void SetAnchor(TextAnchor a) { m_anchor = a; }
    TextAlignment alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }
    int tabSize() const { return m_tabSize; }
    void SetTabSize(int t) { m_tabSize = t; }
    const Color& color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    bool richText() const { return m_richText; }
    void SetRichText(bool r) { m_richText = r; }
    float offsetZ() const { return m_offsetZ; }
    void SetOffsetZ(float z) { m_offsetZ = z; }

    // Number of lines of the current text (an empty text has one, empty).
    int lineCount();
    // World units per font pixel (characterSize * 0.1).
    float unitsPerPixel() const { return m_characterSize * kPixelsToUnits; }
    // The glyph mesh in local space, rebuilt first when out of date.
    const std::shared_ptr<Mesh>& builtMesh();
    // How many times the mesh was rebuilt (tests, diagnostics).
    int rebuildCount() const { return m_rebuilds; }

    // Renderer.
    void PrepareForDraw(const Camera& camera) override;
    const Mesh* drawMesh() const override;
    const std::shared_ptr<Material>& fallbackMaterial() const override;
    // The layout block (see above) in local / world space.
    Bounds localBounds() const override;
    Bounds bounds() const override;

private:
    // What the mesh was built from.
    struct BuildKey {
        std::string text;
        const Font* font = nullptr;
        uint64_t atlasVersion = 0;
        int fontSize = 0;
        float characterSize = 0;
        float lineSpacing = 0;
        TextAnchor anchor = TextAnchor::UpperLeft;
        TextAlignment alignment = TextAlignment::Left;
        int tabSize = 0;
        Color color;
        float offsetZ = 0;
        bool operator==(const BuildKey&) const = default;
    };
    // Writes what the mesh would be built from now into `k` (reusing its text's room).
    void FillKey(BuildKey& k, const Font* f) const;
    void EnsureBuilt() const;
    void Build(Font* f) const;

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 0;
    float m_characterSize = 1.0f;
    float m_lineSpacing = 1.0f;
    TextAnchor m_anchor = TextAnchor::UpperLeft;
    TextAlignment m_alignment = TextAlignment::Left;
    int m_tabSize = kDefaultTabSize;
    Color m_color = Color::White();
    bool m_richText = false;
    float m_offsetZ = 0.0f;

    mutable std::shared_ptr<Font> m_defaultFont;
    mutable std::shared_ptr<Mesh> m_mesh;
    mutable BuildKey m_built;
    mutable BuildKey m_current; // scratch for the check, kept so that it allocates nothing
    mutable bool m_hasBuilt = false;
    mutable Bounds m_localBounds;
    mutable int m_lines = 1;
    mutable int m_rebuilds = 0;
    mutable TextLayout::Result m_layout;
};

} // namespace engine

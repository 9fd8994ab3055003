#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// A flat GUI quad built in code: the point `Pozycja` of the quad named by the anchor
// `Zaczepienie` (a corner or the centre) sits in the object's local x-y plane, the quad is
// `Wymiary` wide and high, shows the picture rectangle UvStart (top-left) .. UvEnd (bottom-right)
// of its texture, given top-down and flipped to bottom-up texture space, and carries one colour on
// all four vertices so a fade rewrites only the colours.
//
// Vertex order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; triangles 0 1 3 and
// 1 2 3 face a camera looking along +z. It builds its mesh when it wakes and owns it, put into the
// object's mesh filter (made when missing).
//
// Optionally the picture is named: `_Cell` of the GUI atlas `_Atlas` (see GuiAtlas) sets UvStart
// and UvEnd when it wakes, and a zero `Wymiary` takes the cell's size in pixels.
class FastGUITextureC : public engine::Component {
public:
    enum class eZaczepienie { LewyGorny = 0, PrawyGorny = 1, LewyDolny = 2, PrawyDolny = 3, Center = 4 };
    ENGINE_ENUM_NAMES(friend, eZaczepienie, LewyGorny, PrawyGorny, LewyDolny, PrawyDolny, Center)

    // ---- designer-set ----
    engine::Vector2 UvStart;
    engine::Vector2 UvEnd;
    eZaczepienie Zaczepienie = eZaczepienie::LewyGorny;
    engine::Vector2 Pozycja;
    engine::Vector2 Wymiary;
    std::string _Atlas = "GuiSkin";
    std::string _Cell;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // (Re)creates the quad; the vertex colour goes back to opaque white.
    void Build();
    // Recomputes and uploads the four positions from Pozycja, Wymiary and the anchor.
    void UpdateSize();
    // Recomputes and uploads the four UVs from UvStart and UvEnd.
    void UpdateUVs();
    // Keeps the colour as given on all four vertices and uploads it clamped to 0..1; positions and
    // UVs are untouched. False (nothing uploaded) before the quad was built.
    bool UpdateColor(const engine::Color& coColor);
    // Shows the named cell of `_Atlas` (UVs only; the size stays). False, with an error, for an
    // unknown cell.
    bool SetCell(const std::string& cell);

    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    const std::array<engine::Vector3, 4>& Vertices() const { return newVertices; }
    const std::array<engine::Vector2, 4>& UVs() const { return newUVs; }
    // The colour as last given (not clamped).
    const engine::Color& CurrentColor() const { return newColor[0]; }

    static constexpr std::array<uint32_t, 6> kTriangles{0, 1, 3, 1, 2, 3};

private:
    std::array<engine::Vector3, 4> newVertices{};
    std::array<engine::Color, 4> newColor{};
    std::array<engine::Vector2, 4> newUVs{};
    std::shared_ptr<engine::Mesh> m_mesh;
};

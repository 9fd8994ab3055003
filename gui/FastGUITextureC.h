#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// A flat screen quad built in code: placed by an anchor point `Pozycja` in its object's local x-y
// plane, `Wymiary` wide and high, textured with the rectangle UvStart..UvEnd of its atlas (given
// top-down, flipped to bottom-up texture space), and one colour on all four vertices so fades can
// change its transparency cheaply. It builds its mesh when it wakes and hands it to the object's
// mesh filter (made when missing).
class FastGUITextureC : public engine::Component {
public:
    enum class eZaczepienie { LewyGorny = 0, PrawyGorny = 1, LewyDolny = 2, PrawyDolny = 3, Center = 4 };

    // ---- designer-set ----
    engine::Vector2 UvStart;
    engine::Vector2 UvEnd;
    eZaczepienie Zaczepienie = eZaczepienie::LewyGorny;
    engine::Vector2 Pozycja;
    engine::Vector2 Wymiary;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // (Re)creates the quad; the vertex colour goes back to opaque white.
    void Build();
    // Recomputes the four positions from Pozycja, Wymiary and the anchor.
    void UpdateSize();
    // Recomputes the four UVs from UvStart and UvEnd.
    void UpdateUVs();
    // Writes the colour (as given, not clamped) into all four vertices and the mesh.
    void UpdateColor(const engine::Color& coColor);

    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }

private:
    std::array<engine::Vector3, 4> newVertices{};
    std::array<engine::Color, 4> newColor{};
    std::array<engine::Vector2, 4> newUVs{};
    std::shared_ptr<engine::Mesh> m_mesh;
};

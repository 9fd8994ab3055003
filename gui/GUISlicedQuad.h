#pragma once
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Mesh;
}

// A GUI panel or button of any size from one small atlas cell: the cell's borders (GuiAtlas) keep
// their size at the corners and edges, only the middle stretches, so frames and rounded corners
// never distort. Placed like FastGUITextureC: the point `Pozycja` named by the anchor
// `Zaczepienie` in the local x-y plane, `Wymiary` wide and high; the borders are drawn
// `BorderScale` local units per picture pixel (shrunk when the quad is smaller than its borders).
// One colour on every vertex, kept as given and uploaded clamped.
class GUISlicedQuad : public engine::Component {
public:
    enum class eZaczepienie { LewyGorny = 0, PrawyGorny = 1, LewyDolny = 2, PrawyDolny = 3, Center = 4 };
    ENGINE_ENUM_NAMES(friend, eZaczepienie, LewyGorny, PrawyGorny, LewyDolny, PrawyDolny, Center)

    // ---- designer-set ----
    std::string _Atlas = "GuiSkin";
    std::string _Cell;
    eZaczepienie Zaczepienie = eZaczepienie::Center;
    engine::Vector2 Pozycja;
    engine::Vector2 Wymiary = engine::Vector2(100.0f, 100.0f);
    float BorderScale = 1.0f;
    engine::Color _Color = engine::Color::White();

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Rebuilds the 16 vertices and 9 quads.
    void Build();
    // Shows another cell of the atlas; false, with an error, for an unknown one.
    bool SetCell(const std::string& cell);
    bool UpdateColor(const engine::Color& coColor);

    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }

private:
    std::shared_ptr<engine::Mesh> m_mesh;
};

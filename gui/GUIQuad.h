#pragma once
#include <array>
#include <memory>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// The GUI quad without colours: the same anchor, position, size and picture rectangle as
// FastGUITextureC. It builds nothing by itself (the object keeps whatever mesh its data gives)
// until Build is called.
class GUIQuad : public engine::Component {
public:
    enum class eZaczepienie { LewyGorny = 0, PrawyGorny = 1, LewyDolny = 2, PrawyDolny = 3, Center = 4 };
    ENGINE_ENUM_NAMES(friend, eZaczepienie, LewyGorny, PrawyGorny, LewyDolny, PrawyDolny, Center)

    // ---- designer-set ----
    engine::Vector2 UvStart;
    engine::Vector2 UvEnd;
    eZaczepienie Zaczepienie = eZaczepienie::LewyGorny;
    engine::Vector2 Pozycja;
    engine::Vector2 Wymiary;

    static void Describe(engine::TypeBuilder& b);

    // Builds the quad into its own mesh and puts it into the object's mesh filter (made when missing).
    void Build();
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }

private:
    std::array<engine::Vector3, 4> newVertices{};
    std::shared_ptr<engine::Mesh> m_mesh;
};

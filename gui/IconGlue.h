#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

// Glues a picture to screen edges once, when it wakes, then switches itself off: its top (Gora) or
// bottom (Dol) edge `_Offset.y` pixels beyond that screen edge (a negative offset puts it inside),
// then its right (Prawo) or left (Lewo) edge `_Offset.x` pixels beyond that one. Only the moved
// axis of its position changes. With `_OffsetInGuiUnits` the offset is counted in the GUI
// camera's world units instead, so a spacing beside other GUI pieces holds at every window size.
class IconGlue : public engine::Component {
public:
    enum class eLepyVertical { NieLep = 0, Gora = 1, Dol = 2 };
    ENGINE_ENUM_NAMES(friend, eLepyVertical, NieLep, Gora, Dol)
    enum class eLepyHorizontal { NieLep = 0, Lewo = 1, Prawo = 2 };
    ENGINE_ENUM_NAMES(friend, eLepyHorizontal, NieLep, Lewo, Prawo)

    // ---- designer-set ----
    engine::Handle<engine::Camera> GUICamera;
    eLepyVertical Vertical = eLepyVertical::NieLep;
    eLepyHorizontal Horizontal = eLepyHorizontal::NieLep;
    engine::Vector2 _Offset;
    bool _OffsetInGuiUnits = false;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    // Moves the picture to its edges now.
    void Glue();
};

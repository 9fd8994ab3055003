#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class Renderer;
}

// Scrolls the second texture layer ("_Odbicie") of a cloud over three planes: the main plane and
// its right neighbour share the offset, the left neighbour is a quarter of the texture behind.
// Each component of the offset is kept within -1..1. Frame time; own material instances.
class ChmurkoShift : public engine::Component {
public:
    static constexpr const char* kLayer = "_Odbicie";
    static constexpr float kLeftLag = 0.25f;

    engine::Handle<engine::Renderer> _MainPlane;
    engine::Handle<engine::Renderer> _DostawkaL;
    engine::Handle<engine::Renderer> _DostawkaR;
    engine::Vector2 _ShiftSpeed;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
};

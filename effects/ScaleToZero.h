#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// From when it starts, shrinks its object by its starting scale every second of frame time until
// `_TimeScale` seconds have passed (so it reaches 0 on time only for a time of 1 s); then the
// scale is set to zero and `_EndAction` runs. With `_TimeScale` not above 0 that happens at start.
class ScaleToZero : public engine::Component {
public:
    enum class EAction { NOTHING = 0, COMPONENT_DISABLE = 1, DESTROY = 2, OBJECT_DEACTIVATE = 3 };
    ENGINE_ENUM_NAMES(friend, EAction, NOTHING, COMPONENT_DISABLE, DESTROY, OBJECT_DEACTIVATE)

    float _TimeScale = 0.5f;
    EAction _EndAction = EAction::NOTHING;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

private:
    void End();

    engine::Vector3 m_vBaseScale;
    float m_fTimer = 0.0f;
};

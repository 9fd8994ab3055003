#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

// Grows or shrinks its object along designer curves, as a factor of the object's scale at wake,
// in the engine's frame time. Growing and shrinking reverse into each other keeping the size
// fraction reached; after shrinking it performs its out-action.
class ScaleInOut : public engine::Component {
public:
    enum class EState { HIDE = 0, SCALE_OUT = 1, ACTIVE = 2, SCALE_IN = 3 };
    ENGINE_ENUM_NAMES(friend, EState, HIDE, SCALE_OUT, ACTIVE, SCALE_IN)
    enum class EScaleOutAction { NOTHING = 0, DISABLE = 1, DESTROY = 2, HIDE = 3 };
    ENGINE_ENUM_NAMES(friend, EScaleOutAction, NOTHING, DISABLE, DESTROY, HIDE)

    // ---- designer-set ----
    // Size factor over 0..1 (growing runs 0 -> 1, shrinking 1 -> 0); linear by default.
    engine::AnimationCurve _ScaleInCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _ScaleOutCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _ScaleInTime = 0.5f;
    float _ScaleOutTime = 0.5f;
    EState _InitState = EState::HIDE;
    EScaleOutAction _ScaleOutAction = EScaleOutAction::NOTHING;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // True: grow (from hidden, activating the object and this component; from shrinking, turning
    // back). False: shrink (from growing, turning back; from shown).
    void SetVisible(bool bVisible);
    // At once: scale 0, hidden, then the out-action.
    void HideObj();

    EState state() const { return m_eState; }
    float timer() const { return m_fTimer; }

private:
    void OutAction();

    engine::Vector3 m_vInitScaleIn;
    EState m_eState = EState::HIDE;
    float m_fTimer = 0.0f;
};

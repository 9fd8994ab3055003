#pragma once
#include <limits>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
} // namespace engine

// Fades or pops a GUI mesh in when it is enabled (or its object activated): after `Delay` seconds
// one run plays forwards (or backwards with `Revert`) over 1 / speed seconds on the engine's frame
// time, then `EndType` says what follows.
//  - FadeIn: the colour goes from transparent to opaque white along sin(t * pi / 2): the vertex
//    colours of the object's mesh, else its renderer's material colour (2/3 s).
//  - Popup: the scale overshoots to 1.298 of its size at t = 2/3 and settles at exactly 1 (0.5 s;
//    a looping pop-up plays 0 -> 1 -> 0 without overshoot).
//  - PopInOut: grows from nothing to full size at mid-run and back to nothing (1 s).
// A fade on an object with neither a mesh nor a mesh renderer logs once and switches itself off.
class GUICtrlAnim : public engine::Component {
public:
    enum class AnimType { FadeIn = 0, Popup = 1, PopInOut = 2 };
    ENGINE_ENUM_NAMES(friend, AnimType, FadeIn, Popup, PopInOut)
    enum class FinishedAction { Disable = 0, Deactivate = 1, DisableAndDeactivate = 2, Loop = 3, Nothing = 4 };
    ENGINE_ENUM_NAMES(friend, FinishedAction, Disable, Deactivate, DisableAndDeactivate, Loop, Nothing)

    struct FadeInInfo {
        engine::Color Start = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
        engine::Color End = engine::Color::White();
        float Speed = 1.5f;
    };
    struct PopUpInfo {
        float StartScale = 0.0f;
        float EndScale = 1.0f;
        float Speed = 2.0f;
        engine::Vector3 Scale = engine::Vector3::One();
    };
    struct PopInOutInfo {
        float Speed = 1.0f;
        engine::Vector3 Scale = engine::Vector3::One();
    };

    // ---- designer-set ----
    AnimType Type = AnimType::FadeIn;
    float Delay = 0.0f;
    bool Revert = false;
    FinishedAction EndType = FinishedAction::Disable;
    bool _SendEndPopUpMsg = false;

    FadeInInfo FadeIn;
    PopUpInfo PopUp;
    PopInOutInfo PopInOut;
    // Each listener hears the animator when a run finishes.
    Delegate<GUICtrlAnim*> EventEndShowing;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool IsAnimating() const;
    // Waits while the animator runs; a looping one fails at once with a logged error.
    engine::Routine WaitUntilFinished();

    float Phase() const { return m_fPhase; }

private:
    void ApplyPose(float t);
    void Finish();
    float Speed() const;

    float m_fStartTime = -1.0f;
    float m_fPhase = std::numeric_limits<float>::max();
    engine::Handle<engine::MeshFilter> m_Filter;
    engine::Handle<engine::MeshRenderer> m_Renderer;
    bool m_bFadeReported = false;
};

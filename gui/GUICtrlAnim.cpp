/*
 * Plays a one-shot or looping fade or scale run, driven by a signed phase. OnEnable sets the first
 * pose and a phase just off zero, whose sign gives the direction: 0 to 1 plays forwards, 0 to -1
 * backwards. Update advances the phase and turns it into a pose time t for ApplyPose. Past either
 * end, Finish tells the listeners and applies EndType. A phase beyond 1 in size means idle, which
 * is also the state before the first enable.
 */
#include "gui/GUICtrlAnim.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gui/GuiQuadGeometry.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kPopOvershootPace = 1.5f;    // sin(1.5 t pi/2) peaks at t = 2/3 ...
constexpr float kPopOvershootScale = 1.298f; // ... and ends at sin(3 pi / 4) * 1.298 = 0.918, then 1
constexpr float kStartPhase = 0.001f;
constexpr float kRevertPose = 0.999f;
} // namespace

void GUICtrlAnim::Describe(engine::TypeBuilder& b) {
    b.Field("Type", &GUICtrlAnim::Type);
    b.Field("Delay", &GUICtrlAnim::Delay);
    b.Field("Revert", &GUICtrlAnim::Revert);
    b.Field("EndType", &GUICtrlAnim::EndType);
    b.Field("_SendEndPopUpMsg", &GUICtrlAnim::_SendEndPopUpMsg);
}

// Takes the present local scale as full size, so it must run before any pose overwrites that
// scale. Values put into the three info structs earlier are replaced here; change them afterwards.
void GUICtrlAnim::Awake() {
    m_Filter = GetComponent<engine::MeshFilter>();
    m_Renderer = GetComponent<engine::MeshRenderer>();
    const engine::Vector3 scale = transform()->localScale();
    PopInOut = PopInOutInfo{1.0f, scale};
    PopUp = PopUpInfo{0.0f, 1.0f, 2.0f, scale};
    FadeIn = FadeInInfo{};
}

void GUICtrlAnim::OnEnable() {
    m_fStartTime = engine::Time::time();
    if (!Revert) {
        m_fPhase = kStartPhase;
        ApplyPose(0.0f);
    } else {
        // The first Update reads this as t = -0.001 + 1 = 0.999, the very pose set below. Staying
        // under 1 also keeps a pop-up on its curve instead of its fixed end size.
        m_fPhase = -kStartPhase;
        ApplyPose(kRevertPose);
    }
}

float GUICtrlAnim::Speed() const {
    switch (Type) {
    case AnimType::FadeIn: return FadeIn.Speed;
    case AnimType::Popup: return PopUp.Speed;
    case AnimType::PopInOut: return PopInOut.Speed;
    }
    return 1.0f;
}

// The start time is negative until the first enable. The Delay counts as animating, since OnEnable
// has already set the phase.
bool GUICtrlAnim::IsAnimating() const { return m_fStartTime > 0.0f && std::fabs(m_fPhase) <= 1.0f; }

void GUICtrlAnim::Update() {
    if (std::fabs(m_fPhase) > 1.0f) return;
    if (engine::Time::time() - m_fStartTime - Delay < 0.0f) return;
    // Speed is runs per second: at 2 and a frame of 1/60 s the phase grows by 1/30, so a run takes
    // about 30 frames.
    const float step = engine::Time::deltaTime() * Speed();
    const float before = m_fPhase;
    float t;
    if (m_fPhase >= 0.0f) {
        m_fPhase += step;
        if (m_fPhase > 1.0f) {
            // Finish may disable the component or deactivate the object, yet the exact end pose is
            // still applied below in this same call.
            Finish();
            t = 1.0f;
        } else {
            t = before;
        }
    } else {
        m_fPhase -= step;
        if (m_fPhase < -1.0f) {
            Finish();
            t = 0.0f;
        } else {
            t = before + 1.0f;
        }
    }
    ApplyPose(t);
}

void GUICtrlAnim::Finish() {
    if (_SendEndPopUpMsg) gameObject()->BroadcastMessage("GUIPopUpFinished");
    EventEndShowing.Invoke(this);
    switch (EndType) {
    case FinishedAction::Disable: SetEnabled(false); break;
    case FinishedAction::Deactivate: gameObject()->SetActive(false); break;
    case FinishedAction::DisableAndDeactivate:
        // With the component disabled as well, activating the object again does not replay the
        // run; after a plain Deactivate it does.
        SetEnabled(false);
        gameObject()->SetActive(false);
        break;
    case FinishedAction::Loop:
        // Flips the direction and carries the excess over: 1.03 becomes -0.03, which plays
        // backwards from t = 0.97. The start time stays, so Delay is not waited for again.
        if (m_fPhase > 1.0f) m_fPhase = 1.0f - m_fPhase;
        else if (m_fPhase < -1.0f) m_fPhase = -1.0f - m_fPhase;
        break;
    case FinishedAction::Nothing: break;
    }
}

void GUICtrlAnim::ApplyPose(float t) {
    engine::Transform* tr = transform();
    switch (Type) {
    case AnimType::FadeIn: {
        const engine::Color c =
            GuiQuadGeometry::Clamped(engine::Color::Lerp(FadeIn.Start, FadeIn.End, std::sin(t * kPi / 2.0f)));
        if (engine::MeshFilter* f = m_Filter.Get(); f && f->sharedMesh()) {
            // Its own copy, so a mesh shared with other objects keeps its colours.
            const std::shared_ptr<engine::Mesh>& mesh = f->mesh();
            mesh->MutableColors().assign(static_cast<size_t>(mesh->vertexCount()), c);
            mesh->MarkChanged();
        } else if (engine::MeshRenderer* r = m_Renderer.Get()) {
            r->material()->SetColor(c);
        } else if (!m_bFadeReported) {
            m_bFadeReported = true;
            engine::Log::Error(
                gameObject()->name() + "(GUICtrlAnim) nie zawiera komponentu MeshFilter lub MeshRenderer",
                gameObject());
            SetEnabled(false);
        }
        return;
    }
    case AnimType::Popup: {
        if (t >= 1.0f) {
            tr->SetLocalScale(PopUp.Scale * PopUp.EndScale);
            return;
        }
        // Only a single run overshoots. A loop must reach exactly 1 along the curve, or the size
        // would jump at each turn.
        const bool loop = EndType == FinishedAction::Loop;
        const float k = loop ? 1.0f : kPopOvershootPace;
        const float m = loop ? 1.0f : kPopOvershootScale;
        tr->SetLocalScale(PopUp.Scale *
                          (m * engine::Mathf::Lerp(PopUp.StartScale, PopUp.EndScale, std::sin(k * t * kPi / 2.0f))));
        return;
    }
    case AnimType::PopInOut:
        // The sine over a half circle gives 0 at t = 0, 0.707 at 0.25, 1 at 0.5 and 0 again at 1.
        tr->SetLocalScale(PopUp.Scale * engine::Mathf::Lerp(PopUp.StartScale, PopUp.EndScale, std::sin(t * kPi)));
        return;
    }
}

engine::Routine GUICtrlAnim::WaitUntilFinished() {
    if (EndType == FinishedAction::Loop) {
        engine::Log::Error("Nie można czekać na zapętloną animację!", gameObject());
        co_return;
    }
    while (IsAnimating()) co_await engine::NextFrame();
}

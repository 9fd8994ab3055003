#pragma once
#include <memory>
#include <vector>

#include "effects/MackaBranch.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"

class RNS;
namespace engine {
class Material;
}

// A ribbon laid along a path spline (`_Path`, whose children are the spline's nodes) that is
// revealed from its base and withdrawn by sliding its texture: the main texture offset is
// (reveal fraction − 1, 0), and u runs from 1 at the base to 0 at the tip, so the texture covers
// the ribbon up to the revealed fraction (the material is expected to show nothing beyond its
// texture's edge). While showing or shown, every second node counted back from the last (never
// node 0) bobs up and down in a travelling wave and the ribbon is laid again along the rebuilt
// path. The ribbon's vertices are the path's points relative to the object's world position.
//
// The rest positions of the nodes are recorded once at start. A missing path, or a path without
// nodes, is reported at start and the ribbon draws nothing. Frame time; the component is off
// while hidden.
class Macka2Selector : public MackaBranch {
public:
    using EState = MackaBranch::EState;
    // Phase step of the wave over the whole path: four full waves.
    static constexpr float kWavePhase = 25.132742f;
    // Distance along the path over which the ribbon's direction is taken.
    static constexpr float kTangentStep = 0.001f;

    // ---- designer-set ----
    float _BounceAmplitude = 0.075f;
    float _BounceSpeedShowing = 2.0f;
    float _BounceSpeedHiding = 20.0f;
    float _ShowTime = 2.0f;
    float _HideTime = 0.2f;
    engine::AnimationCurve _ShowTimeCurve;
    engine::AnimationCurve _ShapeCurve; // read only by the branch builder (UpdateVertex)
    engine::Handle<RNS> _Path;

    // ---- run time ----
    std::vector<engine::Vector3> m_vPathPos;
    float m_fDeltaAmplitude = 0.0f;
    float m_fSinTimer = 0.0f;
    float m_fCurrentSplinePos = 0.0f;
    float m_fDeltaSpline = 1.0f;
    engine::Vector3 m_vLineWidth;
    engine::Vector3 m_vStartPos;
    float m_fTimer = 0.0f;
    EState m_eState = HIDE;
    float m_fBounceSpeed = 0.0f;
    float m_fCurrentHeight = 0.0f;
    float m_fCurrentAplitude = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    // Records the nodes' rest positions, makes the strip, switches off (unless already shown),
    // lays the ribbon once and writes the texture offset.
    void Start() override;
    void Update() override;

    // true: from HIDE or HIDING starts revealing, continuing from the same fraction of the motion;
    // false: from SHOWING or ACTIVE starts withdrawing the same way. Other states ignore it.
    void SetShowMacka(bool bShow);
    // True while revealing or shown.
    bool ShowMacka() const { return m_eState == SHOWING || m_eState == ACTIVE; }
    EState State() const { return m_eState; }
    // True once start found a path with nodes.
    bool HasPath() const { return m_bHasPath; }

    // Collapses the ribbon onto its base (even vertices at start − width, odd at start + width);
    // the mesh is not written.
    void RestartPos();
    // Runs the branch builder with this component's height and angle (both 0).
    void UpdateVertex();
    // Lays the ribbon along the path as it stands and writes the mesh.
    void LayRibbon();
    // Moves the waving nodes for the wave clock and rebuilds the path.
    void WavePath();

private:
    void WriteOffset();
    engine::Vector3 Side(const engine::Vector3& tangent) const;

    std::shared_ptr<engine::Material> m_material;
    bool m_bHasPath = false;
    bool m_bStarted = false;
};

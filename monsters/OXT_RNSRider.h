#pragma once
#include "effects/OXT_Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}
class OXT_RNS;

// Moves its object along an editor spline (OXT_RNS) on the frame clock. A running position grows
// by _Speed per second; _PositionCurve maps it to the spline's normalised position. With
// _LoopsToPlay set, the rider stops (and disables itself) exactly at that position: above it when
// positive, below it when negative. With _LookAlongPath it faces the way it last moved.
class OXT_RNSRider : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& b);

    // ---- designer-set ----
    engine::Handle<OXT_RNS> _Spline;
    float _Speed = 1.0f;
    engine::AnimationCurve _PositionCurve;
    bool _PlayOnStart = false;
    bool _LookAlongPath = false;
    // Limit of the running position; 0 means none.
    float _LoopsToPlay = 0.0f;

    // ---- run-time ----
    engine::Transform* m_CoTransform = nullptr;
    float m_fCurrentRelativePosition = 0.0f;
    OXT_Enums::ERNSRiderState m_EState = OXT_Enums::ERNSRiderState::STOPPED;
    engine::Vector3 m_vLastPosition = engine::Vector3::Zero();

    // Caches the placement and position, plays when _PlayOnStart is set; a rider without a spline
    // logs an error and does nothing from then on.
    void Start() override;
    // Advances and places the object while playing; turns it along its motion when asked.
    void Update() override;

    // From PAUSED: plays on from the kept position; from STOPPED: plays from 0; while playing:
    // nothing. Does not enable the component.
    void Play();
    void Pause();
    // Stops and disables the component; the position stays until the next Play.
    void Stop();
};

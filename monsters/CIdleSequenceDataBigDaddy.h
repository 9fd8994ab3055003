#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "monsters/CAnimData.h"

namespace engine {
class Animation;
class AnimationState;
class GameObject;
} // namespace engine

class BigDaddyAnimation;

// One looping clip sequence of a wave carrier: clip records played one after another, each
// cross-faded in, and started over after the last. Each record names a clip by its index in the
// owner's clip-name list (BigDaddyAnimation::m_strAnimName); the clips play on the engine
// Animation of the bound object.
//
// The current index survives leaving the sequence, so starting it again resumes at the record
// where it stood.
class CIdleSequenceDataBigDaddy {
public:
    // Cross-fade time into each clip, seconds.
    static constexpr float m_fAnimCrossFadeTime = 0.5f;

    CIdleSequenceDataBigDaddy(engine::GameObject* go, BigDaddyAnimation* co);

    // Appends a record.
    void AddAnim(const CAnimData& anim) { m_vAnimSequance.push_back(anim); }
    // Starts the record at the current index (without resetting it); nothing for an empty list.
    void StartSequance();
    // One frame's check: while the current clip has not played through (normalised time below 1)
    // nothing happens and the result is false. Once it has, the next record starts (false); after
    // the last, record 0 starts again and the result is true (one pass completed). A clip that has
    // stopped by itself (a clip that plays once) counts as played through.
    bool UpdateSequance();
    // The current clip's normalised time (0 when there is no clip); a write sets it.
    float NormalizedTime() const;
    void SetNormalizedTime(float f);
    // Pausing keeps the current clip's speed and sets it to 0; resuming gives it back. A pause
    // while paused, or a resume while running, changes nothing (so a second pause never stores
    // the frozen speed of 0).
    void Pause(bool bPause);
    bool IsPaused() const { return m_bPaused; }
    // Enables or disables the bound object's Animation component.
    void EnableAnim(bool bAnim);
    // Back to the first record.
    void Restart() { m_nCurrentAnim = 0; }
    // Empties the record list.
    void Clean() { m_vAnimSequance.clear(); }

    const std::vector<CAnimData>& AnimSequance() const { return m_vAnimSequance; }
    int CurrentAnim() const { return m_nCurrentAnim; }

private:
    // Rewinds the record's clip, sets its speed (when above 0) and cross-fades to it.
    void InitAnim(int nIndex);
    engine::Animation* Anim() const;
    // The state of the clip of the record at the current index, or null.
    engine::AnimationState* CurrentState() const;

    std::vector<CAnimData> m_vAnimSequance;
    int m_nCurrentAnim = 0;
    engine::Handle<engine::GameObject> m_GOAnim;
    BigDaddyAnimation* m_COAnim = nullptr; // the owner, which outlives its sequences
    float m_fPauseSpeed = 1.0f;
    bool m_bPaused = false;
};

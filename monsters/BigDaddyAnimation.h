#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "monsters/CIdleSequenceDataBigDaddy.h"

namespace engine {
class Animation;
}

// Plays the clips of a wave carrier (the model instantiated under a wave) as four looping clip
// sequences, one per carrier phase: entering, emitting, leaving and happy. The wave tells it the
// phase; each frame the active phase's sequence is stepped, and PauseAnim freezes it.
//
// The model's engine Animation sits on this object (or, failing that, on a child) and lists at
// least eight clips, in this order: 0 walk in, 1 arrive, 2 emit loop, 3 (unused), 4 set off,
// 5 walk out, 6 cheer, 7 cheer loop. The clips' footfall events call the PlaySfx messages.
// Runs on the engine's frame time (the clips on the engine's animation clock).
class BigDaddyAnimation : public engine::Component {
public:
    enum EAnimationState {
        STATE_NOT_ACTIVE = -1,
        STATE_ENTERING = 0,
        STATE_EMITTING = 1,
        STATE_LEAVING = 2,
        STATE_HAPPY = 3
    };

    // The records each fixed sequence repeats its loop clip.
    static constexpr int kLoopRecords = 100;

    static void Describe(engine::TypeBuilder& b);

    // Builds the four sequences from the model's clip list.
    void Awake() override;
    // Steps the active phase's sequence.
    void Update() override;

    // Switch to a phase and start its sequence; nothing when that phase is active already.
    void onEntering();
    void onEmitting();
    void onLeaving();
    void onHeappy();
    // Out of any phase: every clip of the model stops.
    void onNotActive();
    // Phase STATE_NOT_ACTIVE, every clip stopped, each sequence back at its first record.
    void Restart();
    // Enables or disables the model's Animation component.
    void EnableAnimation(bool bEnable);
    // The normalised time of the entering sequence's current clip (the walk clip).
    float AnimWalkNormalizedTime() const;
    void SetAnimWalkNormalizedTime(float f);
    float GetNormalizedTime() const { return AnimWalkNormalizedTime(); }
    // Pauses or resumes the active phase's sequence; nothing outside a phase.
    void PauseAnim(bool bPause);

    // Footfall targets of the clips' events.
    void PlaySfxLeftLeg() {}
    void PlaySfxRightLeg() {}
    void PlaySfxBossLeftLeg();
    void PlaySfxBossRightLeg();

    // Appends nNumAnim records (animIndex, speed); none when nNumAnim <= 0. A clip number the
    // model does not have adds nothing and logs an error.
    void AddAnimToSequance(CIdleSequenceDataBigDaddy& animSequance, int animIndex, float speed, int nNumAnim);

    EAnimationState AnimState() const { return m_eAnimationState; }
    // The sequence of a phase; null for STATE_NOT_ACTIVE or before the object woke.
    CIdleSequenceDataBigDaddy* Sequence(EAnimationState e) const;
    // The model's Animation, or null.
    engine::Animation* Anim() const;

    EAnimationState m_eAnimationState = STATE_NOT_ACTIVE;
    // The model's clip names in the order its Animation lists them; a clip number indexes it.
    std::vector<std::string> m_strAnimName;
    std::unique_ptr<CIdleSequenceDataBigDaddy> AnimsEntering;
    std::unique_ptr<CIdleSequenceDataBigDaddy> AnimsEmitting;
    std::unique_ptr<CIdleSequenceDataBigDaddy> AnimsLeaving;
    std::unique_ptr<CIdleSequenceDataBigDaddy> AnimsHappy;

private:
    void SwitchTo(EAnimationState e);
    // The sequence of the current phase; logs the unknown-state error for a value outside the
    // enumeration and gives null for it and for STATE_NOT_ACTIVE.
    CIdleSequenceDataBigDaddy* ActiveSequence();

    engine::Handle<engine::Animation> m_COAnimation;
};

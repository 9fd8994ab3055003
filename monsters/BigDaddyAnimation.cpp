/*
 * Plays one of four clip sequences on a single animated object, chosen by the current state. Awake
 * builds the sequences from clip indices and speeds; onEntering and its siblings switch the state
 * and start its sequence, and Update steps that sequence. Updates sleep while no state is active,
 * so code that changes the state must also set the sleep flag.
 */
#include "monsters/BigDaddyAnimation.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationState.h"
#include "foundation/SoundManager.h"

namespace {
// The fixed sequences: the first clip once, then the loop clip kLoopRecords times.
constexpr int kClipWalkIn = 0;
constexpr int kClipArrive = 1;
constexpr int kClipEmitLoop = 2;
// Index 3 is skipped: none of the four sequences uses that clip.
constexpr int kClipSetOff = 4;
constexpr int kClipWalkOut = 5;
constexpr int kClipCheer = 6;
constexpr int kClipCheerLoop = 7;
constexpr float kSpeedWalkIn = 1.05f;
constexpr float kSpeedArrive = 0.9f;
constexpr float kSpeedEmitLoop = 0.6f;
constexpr float kSpeedLeaving = 1.5f;
constexpr float kSpeedHappy = 1.5f;

void PlaySound(SoundManager::ESoundID id) {
    // Silent when there is no sound manager.
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}
} // namespace

void BigDaddyAnimation::Describe(engine::TypeBuilder& b) {
    b.Message("PlaySfxLeftLeg", &BigDaddyAnimation::PlaySfxLeftLeg);
    b.Message("PlaySfxRightLeg", &BigDaddyAnimation::PlaySfxRightLeg);
    b.Message("PlaySfxBossLeftLeg", &BigDaddyAnimation::PlaySfxBossLeftLeg);
    b.Message("PlaySfxBossRightLeg", &BigDaddyAnimation::PlaySfxBossRightLeg);
}

void BigDaddyAnimation::Awake() {
    engine::Animation* anim = GetComponent<engine::Animation>();
    if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
    m_COAnimation = anim;
    // Nothing to step until a sequence plays.
    SetUpdateAsleep(m_eAnimationState == STATE_NOT_ACTIVE);
    // Without an Animation the sequences are still built, on this object, but stay empty: each
    // AddAnimToSequance call below finds no clip names and logs an error.
    engine::GameObject* animObject = anim ? anim->gameObject() : gameObject();

    AnimsEntering = std::make_unique<CIdleSequenceDataBigDaddy>(animObject, this);
    AnimsEmitting = std::make_unique<CIdleSequenceDataBigDaddy>(animObject, this);
    AnimsLeaving = std::make_unique<CIdleSequenceDataBigDaddy>(animObject, this);
    AnimsHappy = std::make_unique<CIdleSequenceDataBigDaddy>(animObject, this);

    // The kClip constants are positions in this list, so the order of the Animation's states
    // decides which clip each one picks.
    m_strAnimName.clear();
    if (anim)
        for (const auto& state : anim->states()) m_strAnimName.push_back(state->name());

    // Entering is a single record with no loop clip, unlike the other three.
    AddAnimToSequance(*AnimsEntering, kClipWalkIn, kSpeedWalkIn, 1);
    AddAnimToSequance(*AnimsEmitting, kClipArrive, kSpeedArrive, 1);
    AddAnimToSequance(*AnimsEmitting, kClipEmitLoop, kSpeedEmitLoop, kLoopRecords);
    AddAnimToSequance(*AnimsLeaving, kClipSetOff, kSpeedLeaving, 1);
    AddAnimToSequance(*AnimsLeaving, kClipWalkOut, kSpeedLeaving, kLoopRecords);
    AddAnimToSequance(*AnimsHappy, kClipCheer, kSpeedHappy, 1);
    AddAnimToSequance(*AnimsHappy, kClipCheerLoop, kSpeedHappy, kLoopRecords);
}

void BigDaddyAnimation::AddAnimToSequance(CIdleSequenceDataBigDaddy& animSequance, int animIndex, float speed,
                                          int nNumAnim) {
    // Checked before the index, so a count of zero adds nothing and logs nothing.
    if (nNumAnim <= 0) return;
    const int count = static_cast<int>(m_strAnimName.size());
    // With 5 clips, indices 0 to 4 pass: the leaving sequence gets clip 4 but not 5, and the happy
    // one stays empty.
    if (animIndex < 0 || animIndex >= count) {
        engine::Log::Error(name() + " - numer animacji przekroczyl index. Wybrano animacje nr " +
                               std::to_string(animIndex) + " ,a jest animacji " + std::to_string(count),
                           gameObject());
        return;
    }
    for (int i = 0; i < nNumAnim; ++i) animSequance.AddAnim(CAnimData(animIndex, speed));
}

engine::Animation* BigDaddyAnimation::Anim() const { return m_COAnimation.Get(); }

CIdleSequenceDataBigDaddy* BigDaddyAnimation::Sequence(EAnimationState e) const {
    switch (e) {
    case STATE_ENTERING: return AnimsEntering.get();
    case STATE_EMITTING: return AnimsEmitting.get();
    case STATE_LEAVING: return AnimsLeaving.get();
    case STATE_HAPPY: return AnimsHappy.get();
    case STATE_NOT_ACTIVE: return nullptr;
    }
    return nullptr;
}

// Same mapping as Sequence, but a value outside the enumeration is logged.
CIdleSequenceDataBigDaddy* BigDaddyAnimation::ActiveSequence() {
    switch (m_eAnimationState) {
    case STATE_NOT_ACTIVE: return nullptr;
    case STATE_ENTERING:
    case STATE_EMITTING:
    case STATE_LEAVING:
    case STATE_HAPPY: return Sequence(m_eAnimationState);
    }
    engine::Log::Error("Nieznany stan animacji = " + std::to_string(static_cast<int>(m_eAnimationState)), gameObject());
    return nullptr;
}

void BigDaddyAnimation::Update() {
    if (CIdleSequenceDataBigDaddy* seq = ActiveSequence()) seq->UpdateSequance();
}

void BigDaddyAnimation::SwitchTo(EAnimationState e) {
    // Repeating the current state lets its sequence run on instead of starting it over.
    if (m_eAnimationState == e) return;
    m_eAnimationState = e;
    SetUpdateAsleep(e == STATE_NOT_ACTIVE);
    // Null for STATE_NOT_ACTIVE, and for every state before Awake has built the sequences.
    if (CIdleSequenceDataBigDaddy* seq = Sequence(e)) seq->StartSequance();
}

void BigDaddyAnimation::onEntering() { SwitchTo(STATE_ENTERING); }
void BigDaddyAnimation::onEmitting() { SwitchTo(STATE_EMITTING); }
void BigDaddyAnimation::onLeaving() { SwitchTo(STATE_LEAVING); }
void BigDaddyAnimation::onHeappy() { SwitchTo(STATE_HAPPY); }

void BigDaddyAnimation::onNotActive() {
    // A repeated call leaves the Animation alone, whatever may be playing on it.
    if (m_eAnimationState == STATE_NOT_ACTIVE) return;
    m_eAnimationState = STATE_NOT_ACTIVE;
    SetUpdateAsleep(true);
    if (engine::Animation* anim = Anim()) anim->Stop();
}

void BigDaddyAnimation::Restart() {
    // No early return as in onNotActive: the sequences are reset even when nothing is playing.
    m_eAnimationState = STATE_NOT_ACTIVE;
    SetUpdateAsleep(true);
    if (engine::Animation* anim = Anim()) anim->Stop();
    for (CIdleSequenceDataBigDaddy* seq :
         {AnimsEntering.get(), AnimsEmitting.get(), AnimsLeaving.get(), AnimsHappy.get()})
        if (seq) seq->Restart();
}

void BigDaddyAnimation::EnableAnimation(bool bEnable) {
    // Every sequence plays on the same object, so one switch serves them all.
    if (AnimsEntering) AnimsEntering->EnableAnim(bEnable);
}

float BigDaddyAnimation::AnimWalkNormalizedTime() const {
    // Goes through the entering sequence whatever the state is; before Awake the time reads 0.
    return AnimsEntering ? AnimsEntering->NormalizedTime() : 0.0f;
}

void BigDaddyAnimation::SetAnimWalkNormalizedTime(float f) {
    if (AnimsEntering) AnimsEntering->SetNormalizedTime(f);
}

void BigDaddyAnimation::PauseAnim(bool bPause) {
    // Reaches just the sequence of the current state; with none active the call does nothing and
    // is not remembered here.
    if (CIdleSequenceDataBigDaddy* seq = ActiveSequence()) seq->Pause(bPause);
}

void BigDaddyAnimation::PlaySfxBossLeftLeg() { PlaySound(SoundManager::BOSS_LEFT_LEG); }
void BigDaddyAnimation::PlaySfxBossRightLeg() { PlaySound(SoundManager::BOSS_RIGHT_LEG); }

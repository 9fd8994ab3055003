/*
 * Plays a list of clip records one after another on the bound object's Animation and starts over
 * at the end. StartSequance starts the current record, and UpdateSequance, called each frame,
 * watches that clip's normalised time and moves to the next record through InitAnim. A record
 * holds only a clip number, so lookups go through the owner's m_strAnimName, which must be filled
 * first. If the object, clip name or clip state is missing, the calls do nothing.
 */
#include "monsters/CIdleSequenceDataBigDaddy.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationState.h"
#include "monsters/BigDaddyAnimation.h"

CIdleSequenceDataBigDaddy::CIdleSequenceDataBigDaddy(engine::GameObject* go, BigDaddyAnimation* co)
    : m_GOAnim(go), m_COAnim(co) {}

engine::Animation* CIdleSequenceDataBigDaddy::Anim() const {
    engine::GameObject* go = m_GOAnim.Get();
    return go ? go->GetComponent<engine::Animation>() : nullptr;
}

engine::AnimationState* CIdleSequenceDataBigDaddy::CurrentState() const {
    // The index can point past the list after Clean, which empties the records but leaves
    // m_nCurrentAnim as it was.
    if (m_nCurrentAnim < 0 || m_nCurrentAnim >= static_cast<int>(m_vAnimSequance.size())) return nullptr;
    engine::Animation* anim = Anim();
    if (!anim || !m_COAnim) return nullptr;
    const int clip = m_vAnimSequance[static_cast<size_t>(m_nCurrentAnim)].m_nAnimIndex;
    if (clip < 0 || clip >= static_cast<int>(m_COAnim->m_strAnimName.size())) return nullptr;
    return anim->GetState(m_COAnim->m_strAnimName[static_cast<size_t>(clip)]);
}

void CIdleSequenceDataBigDaddy::InitAnim(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vAnimSequance.size())) return;
    engine::Animation* anim = Anim();
    if (!anim || !m_COAnim) return;
    const CAnimData& rec = m_vAnimSequance[static_cast<size_t>(nIndex)];
    if (rec.m_nAnimIndex < 0 || rec.m_nAnimIndex >= static_cast<int>(m_COAnim->m_strAnimName.size())) return;
    const std::string& name = m_COAnim->m_strAnimName[static_cast<size_t>(rec.m_nAnimIndex)];
    engine::AnimationState* state = anim->GetState(name);
    if (!state) return;
    // Rewinding matters when records repeat one clip: its time would otherwise still be at 1 or
    // more, and UpdateSequance would skip a record every frame.
    state->SetTime(0.0f);
    if (rec.m_fAnimSpeed > 0.0f) state->SetSpeed(rec.m_fAnimSpeed);
    m_bPaused = false;
    anim->CrossFade(name, m_fAnimCrossFadeTime);
}

void CIdleSequenceDataBigDaddy::StartSequance() {
    if (m_vAnimSequance.empty()) return;
    InitAnim(m_nCurrentAnim);
}

bool CIdleSequenceDataBigDaddy::UpdateSequance() {
    if (m_vAnimSequance.empty()) return false;
    const engine::AnimationState* state = CurrentState();
    if (!state) return false;
    // A clip that plays once stops and rewinds itself at its end; it has played through as well.
    if (state->enabled() && state->normalizedTime() < 1.0f) return false;
    ++m_nCurrentAnim;
    if (m_nCurrentAnim < static_cast<int>(m_vAnimSequance.size())) {
        InitAnim(m_nCurrentAnim);
        return false;
    }
    // With three records, index 2 becomes 3, falls outside the list and wraps to 0; this is the
    // one case that reports a completed pass.
    m_nCurrentAnim = 0;
    InitAnim(0);
    return true;
}

float CIdleSequenceDataBigDaddy::NormalizedTime() const {
    const engine::AnimationState* state = CurrentState();
    return state ? state->normalizedTime() : 0.0f;
}

void CIdleSequenceDataBigDaddy::SetNormalizedTime(float f) {
    if (engine::AnimationState* state = CurrentState()) state->SetNormalizedTime(f);
}

void CIdleSequenceDataBigDaddy::Pause(bool bPause) {
    engine::AnimationState* state = CurrentState();
    if (!state || bPause == m_bPaused) return;
    m_bPaused = bPause;
    if (bPause) {
        m_fPauseSpeed = state->speed();
        state->SetSpeed(0.0f);
    } else {
        state->SetSpeed(m_fPauseSpeed);
    }
}

void CIdleSequenceDataBigDaddy::EnableAnim(bool bAnim) {
    if (engine::Animation* anim = Anim()) anim->SetEnabled(bAnim);
}

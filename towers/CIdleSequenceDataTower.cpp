/*
 * Plays a list of clips one after the other on a tower body, with clip time pushed forward by the
 * logic step. StartSequance goes to entry 0; UpdateSequance, called once per logic step, advances
 * the current clip, moves on to the next or reports the end. Both reach the clip through StateOf,
 * which keeps the component and the state between calls.
 */
#include "towers/CIdleSequenceDataTower.h"

#include "engine/render/Animation.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"

engine::AnimationState* CIdleSequenceDataTower::StateOf(int clipIndex, engine::Animation** outAnim) {
    // Components join at the end of the list, so the first Animation stays the first while it
    // lives (and while it lives, so does its object).
    engine::Animation* anim = m_anim.Get();
    if (!anim) {
        engine::GameObject* go = m_GOAnim.Get();
        anim = go ? go->GetComponent<engine::Animation>() : nullptr;
        m_anim = anim;
    }
    if (outAnim) *outAnim = anim;
    if (!anim || !m_COAnim) return nullptr;
    const std::vector<std::string>& names = m_COAnim->AnimNames();
    if (clipIndex < 0 || clipIndex >= static_cast<int>(names.size())) return nullptr;
    // The kept state belongs to the clip asked for last, so it is emptied before another name is
    // looked up with it.
    if (clipIndex != m_stateClip) {
        m_stateClip = clipIndex;
        m_state = {};
    }
    return anim->GetState(names[static_cast<size_t>(clipIndex)], m_state);
}

void CIdleSequenceDataTower::StartSequance() {
    m_nCurrentAnim = 0;
    InitAnim(0);
}

void CIdleSequenceDataTower::InitAnim(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vAnimSequance.size())) return;
    const CAnimData& entry = m_vAnimSequance[static_cast<size_t>(nIndex)];
    engine::Animation* anim = nullptr;
    engine::AnimationState* state = StateOf(entry.m_nAnimIndex, &anim);
    if (!state) return;
    state->SetTime(0.0f);
    // With its own speed left on, the clip would advance twice: by the engine and by
    // UpdateSequance.
    if (entry.m_fAnimSpeed > 0.0f) state->SetSpeed(0.0f);
    anim->CrossFade(state->name());
}

bool CIdleSequenceDataTower::UpdateSequance() {
    if (m_vAnimSequance.empty()) return true;
    // Clean empties the list but leaves the index, so a shorter new list can find it out of range.
    if (m_nCurrentAnim < 0 || m_nCurrentAnim >= static_cast<int>(m_vAnimSequance.size())) m_nCurrentAnim = 0;
    const CAnimData& entry = m_vAnimSequance[static_cast<size_t>(m_nCurrentAnim)];
    engine::AnimationState* state = StateOf(entry.m_nAnimIndex, nullptr);
    if (state) {
        state->SetTime(state->time() + LogicManager::deltaTime() * entry.m_fAnimSpeed);
        // A clip of no length counts as played through.
        if (state->length() > 0.0f && state->normalizedTime() < 1.0f) return false;
    }
    // With two entries, the end of entry 0 gives index 1 and false; the end of entry 1 gives 2,
    // which wraps to 0 and returns true. An entry without a state lands here at once and is
    // skipped.
    if (++m_nCurrentAnim >= static_cast<int>(m_vAnimSequance.size())) {
        m_nCurrentAnim = 0;
        return true;
    }
    InitAnim(m_nCurrentAnim);
    return false;
}

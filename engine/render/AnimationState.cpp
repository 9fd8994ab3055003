/*
 * Holds the time, weight and fade bookkeeping of one playing clip; a fade is only set up here, and
 * setting the weight or stopping cancels it.
 */
#include "engine/render/AnimationState.h"

namespace engine {

// `m_clip` is declared before `m_wrapMode` and so initialised first; the wrap mode must read the
// member, as the parameter has been moved from.
AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : m_clip(std::move(clip)), m_wrapMode(m_clip ? m_clip->wrapMode : WrapMode::Once), m_name(std::move(name)) {}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? m_time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float n) { m_time = n * length(); }

void AnimationState::SetWeight(float w) {
    m_weight = w;
    m_fading = false;
    m_stopWhenFaded = false;
}

void AnimationState::StartFade(float to, float length, bool stopWhenDone) {
    m_fading = true;
    // Starting from the present weight lets a new fade take over from an interrupted one without a
    // jump.
    m_fadeFrom = m_weight;
    m_fadeTo = to;
    m_fadeLength = length;
    m_fadeElapsed = 0.0f;
    m_stopWhenFaded = stopWhenDone;
}

void AnimationState::StopAndRewind() {
    m_enabled = false;
    m_time = 0.0f;
    m_fading = false;
    m_stopWhenFaded = false;
}

} // namespace engine

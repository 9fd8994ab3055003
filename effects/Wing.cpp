/*
 * Runs a cycle of three animation clips as a small state machine. Start sets the clips' wrap modes
 * and clears m_COAnimation if one is missing, which turns Update off. Update makes at most one
 * state change a frame, and m_fTimer serves both the idle time and the hidden pause. ShowWing and
 * HideWing change the same state from outside.
 */
#include "effects/Wing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"

void Wing::Describe(engine::TypeBuilder& b) {
    b.Message("ShowWing", &Wing::ShowWing);
    b.Message("HideWing", &Wing::HideWing);
}

void Wing::Start() {
    m_COAnimation = GetComponent<engine::Animation>();
    const struct {
        const char* name;
        engine::WrapMode mode;
    } clips[] = {{kShowClip, engine::WrapMode::ClampForever},
                 {kIdleClip, engine::WrapMode::Loop},
                 {kHideClip, engine::WrapMode::Once}};
    bool complete = m_COAnimation != nullptr;
    for (const auto& c : clips) {
        engine::AnimationState* s = m_COAnimation ? m_COAnimation->GetState(c.name) : nullptr;
        if (s) s->SetWrapMode(c.mode);
        else complete = false;
    }
    if (!complete) {
        engine::Log::Error("Wing on " + gameObject()->Path() + ": needs an Animation with the clips " + kShowClip +
                               ", " + kIdleClip + " and " + kHideClip,
                           gameObject());
        m_COAnimation = nullptr;
    }
    // The initial state is HIDING, so this is the pause Update counts down before the first show.
    m_fTimer = kFirstPause;
}

void Wing::Update() {
    if (!m_COAnimation) return;
    const float dt = engine::Time::deltaTime();
    switch (m_eState) {
    case SHOWING: {
        const engine::AnimationState* show = m_COAnimation->GetState(kShowClip);
        // ClampForever holds the last frame instead of ending the clip, so the end is read from
        // the normalized time reaching 1. A show clip that is missing or no longer enabled also
        // counts as finished.
        if (show && show->enabled() && show->normalizedTime() < 1.0f) return;
        m_fTimer = engine::Random::Range(kPauseMin, kPauseMax);
        m_COAnimation->Stop(kShowClip);
        m_COAnimation->Play(kIdleClip);
        m_eState = IDLE;
        break;
    }
    case IDLE:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_COAnimation->Stop(kIdleClip);
            m_COAnimation->Play(kHideClip);
            // Drawn now but counted down only once the hide clip has stopped playing, so the pause
            // comes on top of the clip's length.
            m_fTimer = engine::Random::Range(kPauseMin, kPauseMax);
            m_eState = HIDING;
        }
        break;
    case HIDING:
        if (m_COAnimation->IsPlaying(kHideClip)) return;
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_COAnimation->Play(kShowClip);
            m_eState = SHOWING;
        }
        break;
    case HIDE: break;
    }
}

void Wing::ShowWing() {
    if (m_eState != HIDING && m_eState != HIDE) return;
    if (m_COAnimation) m_COAnimation->Play(kShowClip);
    m_eState = SHOWING;
}

// m_fTimer is left alone: a call with 0.4 s of idle time remaining gives a 0.4 s pause after the
// hide clip.
void Wing::HideWing() {
    if (m_eState != SHOWING && m_eState != IDLE) return;
    if (m_COAnimation) {
        m_COAnimation->Stop(kIdleClip);
        m_COAnimation->Play(kHideClip);
    }
    m_eState = HIDING;
}

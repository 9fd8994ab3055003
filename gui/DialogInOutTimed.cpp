/*
 * Runs a show or hide as one timer that counts up to the duration and back down to zero.
 * Visible(bool) only sets the direction, Update moves the timer and calls Apply, and the two
 * Finish methods settle the end state and raise the callbacks.
 */
#include "gui/DialogInOutTimed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

bool DialogInOutTimed::Visible() const {
    if (m_ePhase == Phase::Showing || m_ePhase == Phase::Shown) return true;
    return m_ePhase == Phase::Hiding && rules().visibleWhileHiding;
}

void DialogInOutTimed::Visible(bool bVisible) {
    if (bVisible) {
        gameObject()->SetActive(true);
        // An object that first wakes here has just hidden itself (its first state): on again.
        if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
        // Tested after activation, because waking may itself set the phase. A show already running
        // or finished is not restarted.
        if (m_ePhase == Phase::Hidden || m_ePhase == Phase::Hiding) {
            m_ePhase = Phase::Showing;
            OnShowBegun();
            if (Duration() <= 0.0f) FinishShowing();
        }
        return;
    }
    if (m_ePhase != Phase::Showing && m_ePhase != Phase::Shown) return;
    const float T = Duration();
    // With T 0.5, timer 0.25 and a curve value of 0.8, the timer becomes 0.4, so hiding starts at
    // 0.8 instead of jumping to 0.5.
    if (m_ePhase == Phase::Showing && rules().curveShapesShowOnly && T > 0.0f) m_fTimer = ShowShape(m_fTimer / T) * T;
    m_ePhase = Phase::Hiding;
    if (T <= 0.0f) FinishHiding();
}

void DialogInOutTimed::SetVisible(bool bVisible) {
    if (bVisible) {
        Apply(1.0f);
        m_ePhase = Phase::Shown;
        gameObject()->SetActive(true);
        m_fTimer = Duration();
    } else {
        Apply(0.0f);
        m_ePhase = Phase::Hidden;
        gameObject()->SetActive(false);
        m_fTimer = 0.0f;
    }
}

void DialogInOutTimed::Awake() {
    Init();
    if (!rules().firstStateAtStart) SetVisible(!HideOnAwake());
}

void DialogInOutTimed::Start() {
    if (rules().firstStateAtStart) SetVisible(!HideOnAwake());
}

void DialogInOutTimed::Update() {
    const float T = Duration();
    const float dt = engine::Time::deltaTime();
    switch (m_ePhase) {
    case Phase::Showing:
        if (!CanAdvanceShowing()) {
            Visible(false);
            return;
        }
        m_fTimer += dt;
        // A zero duration fails this test and finishes, so there is no division by zero.
        if (m_fTimer < T) Apply(ShowShape(m_fTimer / T));
        else FinishShowing();
        return;
    case Phase::Hiding:
        m_fTimer -= dt;
        if (m_fTimer > 0.0f && T > 0.0f) Apply(m_fTimer / T);
        else FinishHiding();
        return;
    case Phase::Shown: UpdateShown(); return;
    case Phase::Hidden: return;
    }
}

void DialogInOutTimed::FinishShowing() {
    m_fTimer = Duration() > 0.0f ? Duration() : 0.0f;
    Apply(1.0f);
    m_ePhase = Phase::Shown;
    OnShowEnded();
    // The phase is already Shown here, so a listener may start hiding from within the callback.
    _EvShowingEnd.Invoke();
}

void DialogInOutTimed::FinishHiding() {
    m_fTimer = 0.0f;
    Apply(0.0f);
    m_ePhase = Phase::Hidden;
    _EvHidingEnd.Invoke();
    // The phase is read again because a listener may have started a new show, which deactivating
    // the object would cut off.
    if (rules().deactivateAfterHide && m_ePhase == Phase::Hidden) gameObject()->SetActive(false);
}

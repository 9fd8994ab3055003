/*
 * Fades a textured quad by driving its alpha from a timer that runs between 0 and _FadeInOutTime.
 * The public calls choose a state and prepare the timer; Update advances it, writes the alpha and
 * moves to the resting state at either end, then sends a message to the object. A delay is a
 * waiting state that later calls the matching start method. If the quad or its mesh is missing,
 * the component logs once, switches itself off and ignores further requests.
 */
#include "gui/FastGUIFadeInOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gui/FastGUITextureC.h"

void FastGUIFadeInOut::Describe(engine::TypeBuilder& b) {
    b.Field("_FadeInOutTime", &FastGUIFadeInOut::_FadeInOutTime);
    b.Field("_FadeOutAction", &FastGUIFadeInOut::_FadeOutAction);
    b.Field("m_COCOlor", &FastGUIFadeInOut::m_COCOlor);
}

void FastGUIFadeInOut::Awake() {
    m_fTimer = _FadeInOutTime;
    // The designer's alpha is the full level of the fade, so a half-transparent colour never fades
    // in beyond that.
    m_fBaseBlend = m_COCOlor.a;
    m_COFastGUI = GetComponent<FastGUITextureC>();
    Usable();
}

bool FastGUIFadeInOut::Usable() {
    if (m_bBroken) return false;
    const FastGUITextureC* quad = m_COFastGUI.Get();
    if (quad && quad->mesh()) return true;
    // Latched, so a mesh that appears later does not revive the fade.
    m_bBroken = true;
    engine::Log::Error("FastGUIFadeInOut " + gameObject()->Path() + ": " +
                           (quad ? "its FastGUITextureC has no mesh" : "no FastGUITextureC on the object") +
                           "; it does not fade",
                       gameObject());
    SetEnabled(false);
    return false;
}

void FastGUIFadeInOut::WriteAlpha(float fAlpha) {
    if (!Usable()) return;
    engine::Color c = m_COCOlor;
    c.a = fAlpha;
    m_COFastGUI->UpdateColor(c);
}

void FastGUIFadeInOut::WriteTimerAlpha() {
    // A fade of no length is at its end at once: nothing while hidden or fading out, else full.
    const bool gone = m_eObjState == EObjState::HIDE || m_eObjState == EObjState::FADE_OUT;
    // With a base alpha of 0.8 and the timer at 0.2 of 0.5 seconds, the alpha written is 0.32.
    const float fraction = _FadeInOutTime > 0.0f ? m_fTimer / _FadeInOutTime : (gone ? 0.0f : 1.0f);
    WriteAlpha(m_fBaseBlend * fraction);
}

void FastGUIFadeInOut::FadeOutAction() {
    if (_FadeOutAction == EFadeOutAction::ACTIVE_FALSE) gameObject()->SetActive(false);
    else SetEnabled(false);
}

// A fade-out already counts as not visible, while a delay counts as visible whichever fade it
// leads to.
bool FastGUIFadeInOut::Visible() const {
    return m_eObjState == EObjState::FADE_IN || m_eObjState == EObjState::ACTIVE ||
           m_eObjState == EObjState::DELAY_ACTION;
}

// Reversing a running fade keeps the timer, so the alpha turns round without a jump. A request
// made during a delay changes nothing.
void FastGUIFadeInOut::Visible(bool bVisible) {
    if (m_bBroken) return;
    if (bVisible) {
        if (m_eObjState == EObjState::FADE_OUT) {
            m_eObjState = EObjState::FADE_IN;
            SetEnabled(true);
        } else if (m_eObjState == EObjState::HIDE) {
            WriteAlpha(0.0f);
            SetEnabled(true);
            gameObject()->SetActive(true);
            m_eObjState = EObjState::FADE_IN;
        }
        return;
    }
    if (m_eObjState == EObjState::FADE_IN || m_eObjState == EObjState::ACTIVE) {
        m_eObjState = EObjState::FADE_OUT;
        // ShowObj leaves the component off; a fade needs it running.
        SetEnabled(true);
    }
}

void FastGUIFadeInOut::StartFadeIn() {
    if (m_bBroken) return;
    // From rest the fade starts at nothing, even if the object was fully shown. From a fade-out or
    // a delay the timer goes on from where it stands.
    if (m_eObjState == EObjState::HIDE || m_eObjState == EObjState::ACTIVE) {
        m_fTimer = 0.0f;
        WriteAlpha(0.0f);
    }
    m_eObjState = EObjState::FADE_IN;
    gameObject()->SetActive(true);
    SetEnabled(true);
}

void FastGUIFadeInOut::StartFadeOut() {
    if (m_bBroken) return;
    // Only a hidden object is first put at full alpha; a partly faded one continues down from its
    // present level.
    if (m_eObjState == EObjState::HIDE) {
        m_fTimer = _FadeInOutTime;
        WriteAlpha(m_fBaseBlend);
    }
    m_eObjState = EObjState::FADE_OUT;
    gameObject()->SetActive(true);
    SetEnabled(true);
}

void FastGUIFadeInOut::StartDelayFadeIn(float fTime) {
    if (m_bBroken) return;
    m_fTimer = 0.0f;
    WriteAlpha(0.0f);
    // Counts up from minus the delay: 2 seconds start at -2 and end when the timer reaches 0. A
    // zero delay ends at the next Update.
    m_fDelayTimer = -fTime;
    m_eObjNextState = EObjState::FADE_IN;
    m_eObjState = EObjState::DELAY_ACTION;
    SetEnabled(true);
    gameObject()->SetActive(true);
}

void FastGUIFadeInOut::StartDelayFadeOut(float fTime) {
    if (m_bBroken) return;
    m_fTimer = _FadeInOutTime;
    // The object stands at full alpha while it waits.
    WriteAlpha(m_fBaseBlend);
    m_fDelayTimer = -fTime;
    m_eObjNextState = EObjState::FADE_OUT;
    m_eObjState = EObjState::DELAY_ACTION;
    SetEnabled(true);
    gameObject()->SetActive(true);
}

// Skips the fade, and unlike a fade that runs out it sends no EvFadeOutEnd.
void FastGUIFadeInOut::HideObj() {
    if (m_bBroken) return;
    m_eObjState = EObjState::HIDE;
    m_fTimer = 0.0f;
    WriteAlpha(0.0f);
    FadeOutAction();
}

void FastGUIFadeInOut::ShowObj() {
    if (m_bBroken) return;
    m_eObjState = EObjState::ACTIVE;
    m_fTimer = _FadeInOutTime;
    WriteAlpha(m_fBaseBlend);
    // Nothing is left to animate, so the component needs no Update until a fade is requested.
    SetEnabled(false);
    gameObject()->SetActive(true);
}

void FastGUIFadeInOut::Update() {
    const float dt = engine::Time::deltaTime();
    switch (m_eObjState) {
    case EObjState::FADE_IN:
        m_fTimer += dt;
        if (m_fTimer >= _FadeInOutTime) {
            m_fTimer = _FadeInOutTime;
            // Set before the alpha is written, because a fade of no length takes its fraction from
            // the state.
            m_eObjState = EObjState::ACTIVE;
            WriteTimerAlpha();
            gameObject()->SendMessage("EvFadeInEnd");
            return;
        }
        WriteTimerAlpha();
        return;
    case EObjState::FADE_OUT:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_fTimer = 0.0f;
            m_eObjState = EObjState::HIDE;
            WriteTimerAlpha();
            FadeOutAction();
            // Sent last, so a receiver that starts a new fade is not undone by FadeOutAction.
            gameObject()->SendMessage("EvFadeOutEnd");
            return;
        }
        WriteTimerAlpha();
        return;
    case EObjState::DELAY_ACTION:
        m_fDelayTimer += dt;
        if (m_fDelayTimer >= 0.0f) {
            // The state is still DELAY_ACTION here, so the start method keeps the timer that the
            // delay call prepared.
            if (m_eObjNextState == EObjState::FADE_OUT) StartFadeOut();
            else if (m_eObjNextState == EObjState::FADE_IN) StartFadeIn();
        }
        return;
    case EObjState::HIDE:
    case EObjState::ACTIVE: return;
    }
}

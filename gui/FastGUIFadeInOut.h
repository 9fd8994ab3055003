#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

class FastGUITextureC;

// Fades the GUI quad (FastGUITextureC) on its own object in and out over `_FadeInOutTime` on the
// engine's frame time: alpha = base alpha * timer / T, written with the colour's own red, green and
// blue. It starts fully shown. At the end of a fade-in it sends "EvFadeInEnd" to its object, at
// the end of a fade-out it runs `_FadeOutAction` (disable this component, or deactivate the object)
// and sends "EvFadeOutEnd". Without a quad (or a quad without a mesh) it logs once and switches
// itself off.
class FastGUIFadeInOut : public engine::Component {
public:
    enum class EFadeOutAction { ENABLED_FALSE = 0, ACTIVE_FALSE = 1 };
    ENGINE_ENUM_NAMES(friend, EFadeOutAction, ENABLED_FALSE, ACTIVE_FALSE)
    enum class EObjState { HIDE = 0, FADE_IN = 1, FADE_OUT = 2, ACTIVE = 3, DELAY_ACTION = 4 };

    // ---- designer-set ----
    float _FadeInOutTime = 0.2f;
    EFadeOutAction _FadeOutAction = EFadeOutAction::ENABLED_FALSE;
    // The colour written into the quad; its alpha is the alpha when fully shown.
    engine::Color m_COCOlor = engine::Color::White();

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // True while fading in, shown or waiting to act.
    bool Visible() const;
    // true: a fade-out turns back into a fade-in from the present alpha; from hidden it fades in from
    // nothing. false: a fade-in or the shown state fades out. Anything else is left as it is.
    void Visible(bool bVisible);
    void StartFadeIn();
    void StartFadeOut();
    void StartDelayFadeIn(float fTime);
    void StartDelayFadeOut(float fTime);
    // At once hidden (then the fade-out action) or shown (the component switched off).
    void HideObj();
    void ShowObj();

    EObjState State() const { return m_eObjState; }
    float Timer() const { return m_fTimer; }

private:
    // Writes the alpha for the present timer; false when there is nothing to write into.
    void WriteAlpha(float fAlpha);
    void WriteTimerAlpha();
    void FadeOutAction();
    bool Usable();

    EObjState m_eObjState = EObjState::ACTIVE;
    EObjState m_eObjNextState = EObjState::ACTIVE;
    float m_fTimer = 0.0f;
    float m_fDelayTimer = 0.0f;
    float m_fBaseBlend = 1.0f;
    engine::Handle<FastGUITextureC> m_COFastGUI;
    bool m_bBroken = false;
};

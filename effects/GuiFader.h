#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

// The shared machinery of the GUI faders (FadeInOutTowerIcon, FadeInOutObj): one fade clock that
// counts up while fading in and down while fading out, so a reversal midway continues from the
// current alpha; a delayed start; the messages "EvFadeInEnd" and "EvFadeOutEnd" to the own object
// when a fade ends (no receiver required); and a fade-out action. The frame time is the engine's.
// A fader whose quads are missing reports it at wake and then does nothing (its operations are
// ignored).
class GuiFader : public engine::Component {
public:
    enum class EObjState { HIDE = 0, FADE_IN = 1, FADE_OUT = 2, ACTIVE = 3, DELAY_ACTION = 4 };
    enum class EFadeOutAction { ENABLED_FALSE = 0, ACTIVE_FALSE = 1 };
    ENGINE_ENUM_NAMES(friend, EFadeOutAction, ENABLED_FALSE, ACTIVE_FALSE)

    // ---- designer-set ----
    float _FadeInOutTime = 0.2f;
    EFadeOutAction _FadeOutAction = EFadeOutAction::ENABLED_FALSE;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;

    // From hidden or shown: restart from transparent; then fade in (from fading out: turn back).
    void StartFadeIn();
    // From hidden: start from opaque; then fade out (from fading in: turn back).
    void StartFadeOut();
    void StartDelayFadeIn(float fTime);
    void StartDelayFadeOut(float fTime);
    // At once: hidden, transparent, then the fade-out action.
    void HideObj();
    // At once: shown, opaque, this component off, the object active.
    void ShowObj();
    // True: fade in (from hidden or fading out). False: fade out (from fading in or shown).
    void SetVisible(bool bVisible);
    // Fading in, shown or waiting for a delayed fade.
    bool Visible() const;

    EObjState state() const { return m_eObjState; }
    float timer() const { return m_fTimer; }
    float alpha() const { return m_COCOlor.a; }
    bool ready() const { return m_bReady; }

protected:
    // Called by the subclass's wake once its quads are found (or not).
    void InitFader(bool bReady);
    // Writes m_COCOlor to everything the fader drives.
    virtual void ApplyColor() = 0;

    engine::Color m_COCOlor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void SetAlpha(float a);
    void FadeOutAction();

    EObjState m_eObjState = EObjState::HIDE;
    EObjState m_eObjNextState = EObjState::HIDE;
    float m_fTimer = 0.0f;
    float m_fDelayTimer = 0.0f;
    float m_fBaseBlend = 1.0f;
    bool m_bReady = false;
};

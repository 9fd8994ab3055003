#pragma once
#include "effects/MaterialFade.h"
#include "engine/core/Component.h"

// Fades its object's renderer in, holds it for `_TimeActive`, and fades it out once per
// activation ("_Color" alpha of the renderer's own material, frame time). It wakes hidden
// (renderer and component off). Activate while shown restarts the hold; while fading out it fades
// back in from the current alpha.
class FadeInOutItem : public engine::Component {
public:
    enum class EState { HIDE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };

    float _TimeFadeIn = 0.5f;
    float _TimeActive = 1.0f;
    float _TimeFadeOut = 0.5f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    void Activate();

    EState state() const { return m_eState; }
    float alpha() const { return m_fade.color.a; }

private:
    MaterialFade m_fade;
    EState m_eState = EState::HIDE;
    float m_fTimer = 0.0f;
};

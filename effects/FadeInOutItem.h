#pragma once
#include "effects/FadeCycle.h"
#include "effects/MaterialFade.h"
#include "engine/core/Component.h"

// Fades its object's renderer in, holds it for `_TimeActive`, and fades it out once per
// activation ("_Color" alpha of the renderer's own material, frame time). It wakes hidden
// (renderer and component off). Activate while shown restarts the hold; while fading out it fades
// back in from the current alpha.
class FadeInOutItem : public engine::Component {
public:
    using EState = FadeCycle::EState;

    float _TimeFadeIn = 0.5f;
    float _TimeActive = 1.0f;
    float _TimeFadeOut = 0.5f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    void Activate();

    EState state() const { return m_cycle.state; }
    float alpha() const { return m_fade.color.a; }

private:
    MaterialFade m_fade;
    FadeCycle m_cycle;
};

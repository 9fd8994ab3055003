#pragma once
#include "effects/FadeCycle.h"
#include "effects/MaterialFade.h"
#include "engine/core/Component.h"

// Blinks its object's renderer for ever: fade in, hold `_TimeActive`, fade out, fade in again
// ("_Color" alpha of the renderer's own material, frame time). It never switches its renderer off
// by itself. With `_EnableOnAwake` false it waits hidden for Activate.
class ItemBlinking : public engine::Component {
public:
    using EState = FadeCycle::EState;

    float _TimeFadeIn = 0.5f;
    float _TimeActive = 1.0f;
    float _TimeFadeOut = 0.5f;
    bool _EnableOnAwake = true;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Only from hidden: starts blinking.
    void Activate();

    EState state() const { return m_cycle.state; }
    float alpha() const { return m_fade.color.a; }

private:
    MaterialFade m_fade;
    FadeCycle m_cycle;
    bool m_bAwake = false;
};

#pragma once
#include "effects/MaterialFade.h"
#include "engine/core/Component.h"

// A one-time fade-in: at wake it hides its object's renderer and switches itself off; Activate
// shows the renderer and fades "_Color" alpha from 0 to 1 over `_TimeFadeIn` seconds of frame
// time, after which the component removes itself.
class FadeIn : public engine::Component {
public:
    float _TimeFadeIn = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    void Activate();

    float alpha() const { return m_fade.color.a; }

private:
    MaterialFade m_fade;
    float m_fTimer = 0.0f;
};

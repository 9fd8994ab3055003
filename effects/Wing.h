#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animation;
}

// A wing that shows, idles and hides in a loop on its object's Animation: "WingShow" (holds its
// last frame), then "WingIdleShow" (loops) for a random 1..1.5 s, then "WingHide" (plays once),
// then after its end a random 1..1.5 s pause before showing again. It starts hiding, with a first
// pause of 2 s. ShowWing and HideWing (messages, for animation events) jump into the cycle.
// Without an Animation (or its clips) it is reported at start and does nothing.
class Wing : public engine::Component {
public:
    enum EWingState { SHOWING = 0, IDLE = 1, HIDING = 2, HIDE = 3 };
    static constexpr const char* kShowClip = "WingShow";
    static constexpr const char* kIdleClip = "WingIdleShow";
    static constexpr const char* kHideClip = "WingHide";
    static constexpr float kFirstPause = 2.0f;
    static constexpr float kPauseMin = 1.0f;
    static constexpr float kPauseMax = 1.5f;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

    // From HIDING or HIDE: plays "WingShow", SHOWING.
    void ShowWing();
    // From SHOWING or IDLE: stops "WingIdleShow", plays "WingHide", HIDING.
    void HideWing();

    EWingState State() const { return m_eState; }
    float Timer() const { return m_fTimer; }

private:
    EWingState m_eState = HIDING;
    float m_fTimer = 0.0f;
    engine::Animation* m_COAnimation = nullptr;
};

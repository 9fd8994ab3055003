#pragma once
#include "engine/core/Component.h"

// The least in-stage GUI root a stage needs until the HUD exists; it sits beside GUICamera in the
// "GUIpanel" scene. When the GUI scene comes first (the front end's route), it loads the stage the
// routing named in the secure preference "LoadingStageName" additively; when the stage came first
// (its root loaded this scene), it loads nothing. Once the stage root is up and still fading in, it
// lifts the curtain (Level::EvLoadingScreenFadeOutEnd: normal play and the camera fly-in, which
// activates the first wave) and clears the spent stage name. With a stage snapshot stored, the
// curtain waits (a bounded time) until the stage's managers have started, so the stage root can
// restore it. A missing stage name is an error naming the preference.
class StageRunGui : public engine::Component {
public:
    static constexpr const char* kLoadingStageKey = "LoadingStageName";

    void Awake() override;
    void Update() override;

    bool CurtainLifted() const { return m_bLifted; }

private:
    bool m_bLifted = false;
    float m_fWaited = 0.0f; // unscaled seconds spent waiting for a snapshot's managers
};

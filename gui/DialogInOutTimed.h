#pragma once
#include "gui/DialogInOut.h"

// The state machine every timed transition shares: hidden -> showing -> shown -> hiding -> hidden
// over a duration T on the engine's frame time. A kind says what it applies for a fraction f
// (0 hidden .. 1 shown), how showing shapes the progress, and a few rules (see Rules).
//
//  - Visible(true) activates the object; from hidden or hiding it starts showing from the present
//    timer (a reversed hide grows back from where it was). Visible(false) from showing or shown
//    starts hiding; a kind whose curve shapes only the showing first rewrites the timer to
//    curve(t / T) * T so the linear hiding starts from what is shown at that moment.
//  - Showing adds the frame time and applies ShowShape(t / T); reaching T applies 1, becomes shown
//    and raises _EvShowingEnd. Hiding subtracts it and applies t / T; reaching 0 applies 0, becomes
//    hidden, raises _EvHidingEnd and, for kinds that say so, deactivates the object afterwards.
//  - A duration of 0 (or less) finishes a show or hide within the Visible write itself.
//  - SetVisible jumps: true applies 1 (shown, object active, timer T); false applies 0 (hidden,
//    object inactive, timer 0); no callbacks.
//  - The first state, SetVisible(!hideOnAwake), is applied when the object wakes, or when it
//    starts for kinds that say so.
class DialogInOutTimed : public DialogInOut {
public:
    enum class Phase { Hidden = 0, Showing = 1, Shown = 2, Hiding = 3 };

    bool Visible() const override;
    void Visible(bool bVisible) override;
    bool IsActive() const override { return m_ePhase == Phase::Shown; }
    void SetVisible(bool bVisible) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    Phase phase() const { return m_ePhase; }
    // Seconds into the transition: 0 hidden .. T shown.
    float Timer() const { return m_fTimer; }

protected:
    struct Rules {
        bool visibleWhileHiding = false;  // Visible() reads true in every state but hidden
        bool deactivateAfterHide = false; // the object is made inactive after the hiding callback
        bool curveShapesShowOnly = false; // the timer is rewritten when a show turns into a hide
        bool firstStateAtStart = false;   // the first state waits for Start instead of Awake
    };

    virtual Rules rules() const = 0;
    virtual float Duration() const = 0;
    virtual bool HideOnAwake() const = 0;
    // Applies the look for fraction f (0 hidden .. 1 shown).
    virtual void Apply(float f) = 0;
    // The fraction shown at progress x = t / T while showing.
    virtual float ShowShape(float x) const { return x; }
    // Whether showing may advance this frame; false turns the show into a hide.
    virtual bool CanAdvanceShowing() const { return true; }
    // Called when a show begins (by Visible(true)) and when it ends.
    virtual void OnShowBegun() {}
    virtual void OnShowEnded() {}
    // Runs every frame while shown.
    virtual void UpdateShown() {}
    // Kind-specific set-up when the object wakes, before the first state is applied.
    virtual void Init() {}

    void FinishShowing();
    void FinishHiding();

    Phase m_ePhase = Phase::Hidden;
    float m_fTimer = 0.0f;
};

#pragma once
#include "engine/math/Vector3.h"
#include "gui/DialogInOutTimed.h"

// Shows by growing the object from nothing to its size and hides by shrinking it back, linearly
// over `_FadeInOutTime` seconds. Visible while showing or shown; after hiding the object stays
// active, scaled to nothing. Reset only writes the base log line.
class DialogScaleInOut : public DialogInOutTimed {
public:
    enum class EState { HIDE_SCALE = 0, SCALE_IN = 1, ACTIVE = 2, SCALE_OUT = 3 };

    // ---- designer-set ----
    float _FadeInOutTime = 0.5f;
    bool _HideOnAwake = true;

    static void Describe(engine::TypeBuilder& b);

    EState m_eState() const { return static_cast<EState>(phase()); }
    // Local scale = the scale it woke with times fScale.
    virtual void SetScale(float fScale);
    // Takes the present local scale as the full size, logs it and re-applies the present timer.
    void UpdateInitScale();
    const engine::Vector3& InitScale() const { return m_vInitScale; }

protected:
    Rules rules() const override { return {}; }
    float Duration() const override { return _FadeInOutTime; }
    bool HideOnAwake() const override { return _HideOnAwake; }
    void Apply(float f) override { SetScale(f); }
    void Init() override;

    engine::Vector3 m_vInitScale = engine::Vector3::One();
};

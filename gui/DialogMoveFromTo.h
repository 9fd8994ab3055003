#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "gui/DialogInOutTimed.h"

// Shows by moving the object from `_PositionFrom` (hidden) to `_PositionTo` (shown), world
// positions, over `_MoveTime`: position = from + (to - from) * `_Anim`(f), f = t / T both ways.
// Visible in every state but hidden; the object stays active after hiding; Reset jumps to hidden.
class DialogMoveFromTo : public DialogInOutTimed {
public:
    enum class EState { HIDE = 0, MOVE_IN = 1, ACTIVE = 2, MOVE_OUT = 3 };

    // ---- designer-set ----
    float _MoveTime = 0.5f;
    bool _HideOnAwake = true;
    engine::Vector3 _PositionFrom;
    engine::Vector3 _PositionTo;
    engine::AnimationCurve _Anim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    static void Describe(engine::TypeBuilder& b);

    EState m_eState() const { return static_cast<EState>(phase()); }
    void Reset() override { SetVisible(false); }
    virtual void SetPos(float fPos);
    // Editing aids: store the present position as the hidden or shown one, or move there.
    void SaveVectorFrom();
    void SaveVectorTo();
    void SetVectorFrom();
    void SetVectorTo();

protected:
    Rules rules() const override {
        Rules r;
        r.visibleWhileHiding = true;
        return r;
    }
    float Duration() const override { return _MoveTime; }
    bool HideOnAwake() const override { return _HideOnAwake; }
    void Apply(float f) override { SetPos(f); }
    void Init() override { m_vDir = _PositionTo - _PositionFrom; }
    // World or local placement, as the kind works.
    virtual engine::Vector3 Position() const;
    virtual void Place(const engine::Vector3& p);

    engine::Vector3 m_vDir;
};

/*
 * Turns a progress fraction into a place on the line between two stored points, with virtual read
 * and write hooks so that subclasses can change the coordinate space.
 */
#include "gui/DialogMoveFromTo.h"

#include "engine/core/Transform.h"

void DialogMoveFromTo::Describe(engine::TypeBuilder& b) {
    b.Field("_MoveTime", &DialogMoveFromTo::_MoveTime);
    b.Field("_HideOnAwake", &DialogMoveFromTo::_HideOnAwake);
    b.Field("_PositionFrom", &DialogMoveFromTo::_PositionFrom);
    b.Field("_PositionTo", &DialogMoveFromTo::_PositionTo);
    b.Field("_Anim", &DialogMoveFromTo::_Anim);
}

// Init must have set m_vDir first. From x 0 to x 10, a curve value of 0.25 places the object at x
// 2.5.
void DialogMoveFromTo::SetPos(float fPos) { Place(_PositionFrom + m_vDir * _Anim.Evaluate(fPos)); }

engine::Vector3 DialogMoveFromTo::Position() const { return transform()->position(); }
void DialogMoveFromTo::Place(const engine::Vector3& p) { transform()->SetPosition(p); }

void DialogMoveFromTo::SaveVectorFrom() { _PositionFrom = Position(); }
void DialogMoveFromTo::SaveVectorTo() { _PositionTo = Position(); }
void DialogMoveFromTo::SetVectorFrom() { Place(_PositionFrom); }
void DialogMoveFromTo::SetVectorTo() { Place(_PositionTo); }

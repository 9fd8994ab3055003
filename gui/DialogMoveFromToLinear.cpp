/*
 * Moves by the raw fraction, leaving the curve to ShowShape.
 */
#include "gui/DialogMoveFromToLinear.h"

void DialogMoveFromToLinear::SetPos(float fPos) { Place(_PositionFrom + m_vDir * fPos); }

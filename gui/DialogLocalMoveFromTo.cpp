/*
 * Redirects the inherited move to local coordinates through its two position hooks.
 */
#include "gui/DialogLocalMoveFromTo.h"

#include "engine/core/Transform.h"

engine::Vector3 DialogLocalMoveFromTo::Position() const { return transform()->localPosition(); }
void DialogLocalMoveFromTo::Place(const engine::Vector3& p) { transform()->SetLocalPosition(p); }

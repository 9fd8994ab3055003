/*
 * Scales the turn by the frame time, so 90 means a quarter turn a second at any frame rate.
 */
#include "app/DemoSpinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DemoSpinner::Update() { transform()->Rotate(engine::Vector3(0, 0, _Speed * engine::Time::deltaTime())); }

void DemoSpinner::Describe(engine::TypeBuilder& b) { b.Field("_Speed", &DemoSpinner::_Speed); }

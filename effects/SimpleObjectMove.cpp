/*
 * Adds velocity times frame time to the position on each update, so the distance covered depends
 * on elapsed time and not on frame rate.
 */
#include "effects/SimpleObjectMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SimpleObjectMove::Describe(engine::TypeBuilder& b) {
    b.Field("vel_x", &SimpleObjectMove::vel_x);
    b.Field("vel_y", &SimpleObjectMove::vel_y);
    b.Field("vel_z", &SimpleObjectMove::vel_z);
}

void SimpleObjectMove::Update() {
    transform()->SetPosition(transform()->position() +
                             engine::Vector3(vel_x, vel_y, vel_z) * engine::Time::deltaTime());
}

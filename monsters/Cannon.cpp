/*
 * Registers the shot effect and its offset as component fields.
 */
#include "monsters/Cannon.h"

void Cannon::Describe(engine::TypeBuilder& b) {
    b.Field("FxShoot", &Cannon::FxShoot);
    b.Field("FxOffsetPos", &Cannon::FxOffsetPos);
}

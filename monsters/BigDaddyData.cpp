/*
 * Registers the two sound settings as fields of the component type.
 */
#include "monsters/BigDaddyData.h"

#include "engine/core/ComponentType.h"

void BigDaddyData::Describe(engine::TypeBuilder& b) {
    b.Field("SfxStageEnter", &BigDaddyData::SfxStageEnter);
    b.Field("_SfxStageWalk", &BigDaddyData::_SfxStageWalk);
}

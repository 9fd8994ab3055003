#include "monsters/BigDaddyData.h"

#include "engine/core/ComponentType.h"

void BigDaddyData::Describe(engine::TypeBuilder& b) {
    b.Field("SfxStageEnter", &BigDaddyData::SfxStageEnter, SoundManager::DADDY_NORMAL_ENTER_STAGE);
    b.Field("_SfxStageWalk", &BigDaddyData::_SfxStageWalk, SoundManager::DADDY_NORMAL_WALK);
}

#pragma once
#include "engine/core/Component.h"
#include "foundation/SoundManager.h"

// The sound settings of a wave carrier, on the carrier template's root.
class BigDaddyData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& b);

    // Played when the carrier arrives at an emit point and when the stage is lost.
    SoundManager::ESoundID SfxStageEnter = SoundManager::DADDY_NORMAL_ENTER_STAGE;
    // Played while the carrier walks.
    SoundManager::ESoundID _SfxStageWalk = SoundManager::DADDY_NORMAL_WALK;
};

#pragma once
#include "towers/Tower.h"

// The red slowing tower: like the mortar it aims when it fires and its projectile flies to where
// the monster stood at the shot.
class TowerRedSlow : public Tower {
public:
    void UpdateStateActive() override { FireAimedShots(); }
    void Shoot() override { QueueAimedShot(); }
};

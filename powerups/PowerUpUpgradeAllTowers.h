#pragma once

#include "powerups/PowerUpStage.h"

// The item of the upgrade of every tower that can be levelled.
class PowerUpUpgradeAllTowers : public PowerUpStage {
public:
    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

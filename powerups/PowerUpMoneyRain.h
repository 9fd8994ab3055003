#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/math/Vector3.h"
#include "powerups/PowerUpStage.h"

// The item of the money rain: coins of the smallest value fall onto the stage for a while.
class PowerUpMoneyRain : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataMoneyRain {
        // Coins that fall.
        float _NumCoins = 10.0f;
        // Seconds over which they fall.
        float _ActiveTime = 10.0f;
        // Coins anywhere on the screen; otherwise inside the rectangle below.
        bool _WholeStage = true;
        // Corners of the rain's area when not the whole stage.
        engine::Vector3 _LeftTopRect;
        engine::Vector3 _RightBottomRect;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataMoneyRain>& b);
    };

    PowerUpDataMoneyRain _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

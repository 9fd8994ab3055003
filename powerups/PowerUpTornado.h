#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "powerups/PowerUpStage.h"

// The item of the tornado: a steered whirlwind throws every monster it touches.
class PowerUpTornado : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataTornado {
        // The tornado template.
        std::shared_ptr<engine::Template> _Tornado;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataTornado>& b);
    };

    PowerUpDataTornado _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

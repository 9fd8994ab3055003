#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "powerups/PowerUpStage.h"

// The item of the slow cloud: every monster on the stage is slowed for a while.
class PowerUpSlowCloud : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataSlowClound {
        // The slow-cloud template (carries the slow's values).
        std::shared_ptr<engine::Template> _SlowCloud;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataSlowClound>& b);
    };

    PowerUpDataSlowClound _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

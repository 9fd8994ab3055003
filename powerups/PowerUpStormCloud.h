#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "powerups/PowerUpStage.h"

// The item of the storm cloud: a steered cloud strikes monsters under it with lightning.
class PowerUpStormCloud : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataStormClound {
        // The storm-cloud template.
        std::shared_ptr<engine::Template> _StormCloud;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataStormClound>& b);
    };

    PowerUpDataStormClound _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

#pragma once

#include "engine/core/FieldCodec.h"
#include "powerups/PowerUpStage.h"

// The item of the earthquake: shakes the camera and hurts every monster on the stage.
class PowerUpEarthquake : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataEarthquake {
        // Seconds the quake lasts.
        float _EarthquakeActiveTime = 1.0f;
        // Largest camera shake along the depth axis.
        float _EarthquakeAmplitude = 0.1f;
        // Damage dealt to each monster over the whole quake.
        float _EarthquakePower = 15.0f;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataEarthquake>& b);
    };

    PowerUpDataEarthquake _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "powerups/PowerUpStage.h"

// The item of the meteor shower: meteors fall around the point where the slot was let go.
class PowerUpMeteorShower : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataMeteorShower {
        // Meteors that fall.
        float _NumMeteors = 10.0f;
        // Seconds over which they fall.
        float _ActiveTime = 10.0f;
        // The aimed point (the release point when fired).
        engine::Vector3 _ShootPos;
        // Half side of the landing square.
        float _ShootRange = 1.0f;
        // The meteor template.
        std::shared_ptr<engine::Template> _Meteor;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataMeteorShower>& b);
    };

    PowerUpDataMeteorShower _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};

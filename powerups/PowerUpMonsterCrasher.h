#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "powerups/PowerUpStage.h"

class RNS;

// The item of the monster crasher: a creature walks the carrier's path backwards crushing monsters.
// It remembers the path of the monster that carried it, so the crasher walks back along it.
class PowerUpMonsterCrasher : public PowerUpStage {
public:
    // What the power-up manager copies when the item is fired.
    struct PowerUpDataMonsterCrasher {
        // The crasher template.
        std::shared_ptr<engine::Template> _MonsterCrasher;
        // The path it walks; the carrier's path once the item is thrown.
        engine::Handle<RNS> _MonsterSpline;

        static void DescribeRecord(engine::RecordBuilder<PowerUpDataMonsterCrasher>& b);
    };

    PowerUpDataMonsterCrasher _PowerUpData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    // Keeps the carrier's path as the crasher's path (none keeps the template's).
    void SetMonsterCarring(Monster* monster) override;
};

#pragma once
#include "monsters/Wave.h"

// The wave of the endless stage: its sub-waves keep their designer counts whatever the wave
// manager's extra-monster factor, its boss gets no extra-monster armour, and each regular monster
// gets its sub-wave's _MonsterExtraArmor added to its armour.
class WaveEndless : public Wave {
public:
    static void Describe(engine::TypeBuilder& b) { Wave::Describe(b); }

    void InitNumMonsterInWaves() override;
    void SpawnMonster(bool bIsBoss, float fDeltaTime) override;
    // Nothing: the endless stage's boss keeps the level factor alone.
    void ArmBoss(Monster* boss) override { (void)boss; }
};

/*
 * Spawns one endless-stage monster per call: a failed make is skipped, and a regular monster gets
 * its armour and enter data before the shared finishing step.
 */
#include "monsters/WaveEndless.h"

#include "monsters/MonsterOutAngle.h"

void WaveEndless::InitNumMonsterInWaves() { CountMonsters(0.0f); }

void WaveEndless::SpawnMonster(bool bIsBoss, float fDeltaTime) {
    Monster* monster = MakeMonster(bIsBoss);
    if (!monster) {
        SkipMonster();
        return;
    }
    if (!bIsBoss) {
        monster->SetExtraArmorAdditive(CurrentSubWave()._MonsterExtraArmor);
        if (MonsterOutAngle* jump = CurrentSubWave().COMonsterOutAngle()) monster->InitEnterData(jump->ForceAndAnge());
    }
    FinishSpawn(monster, fDeltaTime);
}

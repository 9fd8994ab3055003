/*
 * Registers the crasher item's fields, marks it MONSTER_CRASHER at start, and replaces the
 * template's path with the carrier's when there is one.
 */
#include "powerups/PowerUpMonsterCrasher.h"

#include "engine/core/ComponentType.h"
#include "monsters/Monster.h"
#include "monsters/RNS.h"

void PowerUpMonsterCrasher::PowerUpDataMonsterCrasher::DescribeRecord(
    engine::RecordBuilder<PowerUpDataMonsterCrasher>& b) {
    b.Field("_MonsterCrasher", &PowerUpDataMonsterCrasher::_MonsterCrasher);
    b.Field("_MonsterSpline", &PowerUpDataMonsterCrasher::_MonsterSpline);
}

void PowerUpMonsterCrasher::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpMonsterCrasher::_PowerUpData);
}

void PowerUpMonsterCrasher::Start() {
    PowerUpStage::Start();
    // The base start raises its created event before this line, so the kind cannot be read there.
    m_ePowerUpType = MONSTER_CRASHER;
}

void PowerUpMonsterCrasher::SetMonsterCarring(Monster* monster) {
    if (monster) _PowerUpData._MonsterSpline = monster->Spline();
}

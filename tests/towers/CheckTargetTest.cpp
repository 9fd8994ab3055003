/*
 * Checks which monsters a tower accepts as targets, first for the six pairs of tower and monster
 * colours, then for values outside both enumerations. Each pair is asked through both forms of
 * CheckTarget, the one taking a monster and the one taking its object, and the two must agree.
 * Only the colours are set on the test's objects.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "monsters/Monster.h"
#include "towers/Tower.h"

namespace {

// A tower and a monster that only carry their colours.
class ColourTower : public Tower {
public:
    // The empty overrides replace the base classes' own set-up, so the tower needs nothing else in
    // the world.
    void Awake() override {}
    void Start() override {}
};
class ColourMonster : public Monster {
public:
    void Awake() override {}
    void Start() override {}
};

struct Row {
    Tower::ETowerType tower;
    Monster::EMonsterType monster;
    bool hits;
};

} // namespace

TEST(CheckTargetTest, RedHitsRedBlueHitsBlueRedBlueHitsBoth) {
    engine::World world;
    const Row rows[] = {
        {Tower::TOWER_RED, Monster::MONSTER_RED, true},      {Tower::TOWER_RED, Monster::MONSTER_BLUE, false},
        {Tower::TOWER_BLUE, Monster::MONSTER_RED, false},    {Tower::TOWER_BLUE, Monster::MONSTER_BLUE, true},
        {Tower::TOWER_RED_BLUE, Monster::MONSTER_RED, true}, {Tower::TOWER_RED_BLUE, Monster::MONSTER_BLUE, true},
    };
    // Each row gets a new tower and monster, so no answer can depend on an earlier pair.
    for (const Row& r : rows) {
        Tower* tower = world.CreateGameObject("Tower")->AddComponent<ColourTower>();
        tower->SetTowerType(r.tower);
        engine::GameObject* go = world.CreateGameObject("Monster");
        Monster* monster = go->AddComponent<ColourMonster>();
        monster->MonsterType = r.monster;
        EXPECT_EQ(tower->CheckTarget(*monster), r.hits) << "tower " << r.tower << ", monster " << r.monster;
        EXPECT_EQ(tower->CheckTarget(go), r.hits) << "the object form, tower " << r.tower;
    }
    // Outside the enumerations nothing is hit; an object without a monster is never a target.
    Tower* odd = world.CreateGameObject("Tower")->AddComponent<ColourTower>();
    odd->SetTowerType(static_cast<Tower::ETowerType>(7));
    // A red monster is a valid target for two of the tower colours, so a refusal here comes from
    // the tower's value.
    Monster* red = world.CreateGameObject("Monster")->AddComponent<ColourMonster>();
    EXPECT_FALSE(odd->CheckTarget(*red));
    Monster* strange = world.CreateGameObject("Monster")->AddComponent<ColourMonster>();
    strange->MonsterType = static_cast<Monster::EMonsterType>(5);
    Tower* both = world.CreateGameObject("Tower")->AddComponent<ColourTower>();
    // This tower hits both known colours, so the refusals below come from the monster's value, the
    // missing monster component or the null object.
    both->SetTowerType(Tower::TOWER_RED_BLUE);
    EXPECT_FALSE(both->CheckTarget(*strange));
    EXPECT_FALSE(both->CheckTarget(world.CreateGameObject("Rock")));
    EXPECT_FALSE(both->CheckTarget(static_cast<const engine::GameObject*>(nullptr)));
}

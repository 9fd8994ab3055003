#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "monsters/CanonPathData.h"

class Cannon;
class Monster;

// A path-end launcher for scene wiring: a monster handed to it is thrown onto one of its launch
// paths, chosen at random, and the launcher shows its shot effect.
class MonsterCannon : public engine::Component {
public:
    // ---- designer-set ----
    std::vector<CanonPathData> ShootePaths;
    engine::Handle<engine::GameObject> Cannon;

    static void Describe(engine::TypeBuilder& b);
    // Finds the Cannon component of the launcher object.
    void Start() override;

    // Throws the monster by a random launch and shows the shot effect; nothing without launches.
    void onMonsterReachEndPath(Monster* monster);

private:
    engine::Handle<::Cannon> m_COCannon;
};

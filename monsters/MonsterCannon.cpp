/*
 * Launches a monster that has come to the end of its path and spawns the shot effect at the
 * launcher. Start has to run first for the effect, as it looks up the component the effect is read
 * from; the throw does not depend on it.
 */
#include "monsters/MonsterCannon.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "monsters/Cannon.h"
#include "monsters/Monster.h"

void MonsterCannon::Describe(engine::TypeBuilder& b) {
    b.Field("ShootePaths", &MonsterCannon::ShootePaths);
    b.Field("Cannon", &MonsterCannon::Cannon);
}

void MonsterCannon::Start() {
    if (engine::GameObject* go = Cannon.Get()) m_COCannon = go->GetComponent<::Cannon>();
}

void MonsterCannon::onMonsterReachEndPath(Monster* monster) {
    if (!monster || ShootePaths.empty()) return;
    const CanonPathData& shot =
        ShootePaths[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ShootePaths.size())))];
    monster->ShootMonster(shot.ShootPath.Get(), shot.SplinePosition, shot.Spread, shot.MaxZ, shot.FlyTime);
    const ::Cannon* launcher = m_COCannon.Get();
    engine::GameObject* goLauncher = Cannon.Get();
    // The monster is already thrown here, so a launcher without an effect costs only the visual.
    if (!launcher || !goLauncher || !launcher->FxShoot) return;
    if (engine::GameObject* fx =
            engine::World::Current().Instantiate(launcher->FxShoot->name(), goLauncher->transform()))
        fx->transform()->SetLocalPosition(launcher->FxOffsetPos);
}

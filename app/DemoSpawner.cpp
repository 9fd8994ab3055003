/*
 * Start checks the template and launches one endless routine, which waits an interval, picks a
 * place and instantiates the template by name.
 */
#include "app/DemoSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

void DemoSpawner::Start() {
    // SpawnLoop uses _Orb without checking it, so the routine must not start when there is none.
    if (!_Orb) {
        engine::Log::Error("DemoSpawner has no _Orb template", gameObject());
        return;
    }
    StartCoroutine(SpawnLoop(), "SpawnLoop");
}

engine::Routine DemoSpawner::SpawnLoop() {
    for (;;) {
        co_await engine::WaitForSeconds(_Interval);
        // One draw a statement, y first, so a seed replays the same with any compiler.
        const float y = engine::Random::Range(-_Area.y, _Area.y);
        const engine::Vector3 at =
            transform()->position() + engine::Vector3(engine::Random::Range(-_Area.x, _Area.x), y, 0.0f);
        // Only an instantiation that gave an object is counted; a failed one is tried afresh after
        // the next interval.
        if (engine::World::Current().Instantiate(_Orb->name(), at, engine::Quaternion::Identity())) ++m_nSpawned;
    }
}

void DemoSpawner::Describe(engine::TypeBuilder& b) {
    b.Field("_Orb", &DemoSpawner::_Orb);
    b.Field("_Interval", &DemoSpawner::_Interval);
    b.Field("_Area", &DemoSpawner::_Area);
}

#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

// Makes an orb from its template at a random place around itself (in its x-y plane) every
// interval, from a routine.
class DemoSpawner : public engine::Component {
public:
    std::shared_ptr<engine::Template> _Orb;
    float _Interval = 0.5f;
    engine::Vector2 _Area{4, 3}; // half extents in x and y
    void Start() override;
    int spawned() const { return m_nSpawned; }
    static void Describe(engine::TypeBuilder& b);

private:
    engine::Routine SpawnLoop();
    int m_nSpawned = 0;
};

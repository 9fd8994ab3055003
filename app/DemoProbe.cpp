/*
 * Runs an endless routine, started once, that stands in for a player's clicks: it sends the same
 * message as DemoClicker, but from random rays instead of the pointer.
 */
#include "app/DemoProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {
// The ray starts this far behind the probe and is twice as long, so it covers z from -20 to +20
// around it.
constexpr float kProbeDistance = 20.0f;
}

void DemoProbe::Start() { StartCoroutine(ProbeLoop(), "ProbeLoop"); }

engine::Routine DemoProbe::ProbeLoop() {
    for (;;) {
        // Waiting comes first, so no ray is cast before one interval has passed.
        co_await engine::WaitForSeconds(_Interval);
        const engine::Vector3 from =
            transform()->position() + engine::Vector3(engine::Random::Range(-_Area.x, _Area.x),
                                                      engine::Random::Range(-_Area.y, _Area.y), -kProbeDistance);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(engine::Ray(from, engine::Vector3::Forward()), hit, kProbeDistance * 2,
                                     _LayerMask)) {
            ++m_nHits;
            hit.collider->gameObject()->SendMessage("EvMouseLBClick", hit.point);
        }
    }
}

void DemoProbe::Describe(engine::TypeBuilder& b) {
    b.Field("_Interval", &DemoProbe::_Interval);
    b.Field("_Area", &DemoProbe::_Area);
    b.Field("_LayerMask", &DemoProbe::_LayerMask);
}

/*
 * Passes the enter and stay contacts of an object on to the components of its parent; without a
 * parent they are dropped.
 */
#include "towers/ObjectDetectionRng.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

template <class F>
void ToParent(const engine::Component& self, F tell) {
    engine::Transform* parent = self.transform()->parent();
    if (!parent) return;
    // The handles are collected first because a called component may add or remove components,
    // which would upset a walk over the live list.
    std::vector<engine::Handle<engine::Component>> targets;
    for (const auto& c : parent->gameObject()->components()) targets.emplace_back(c.get());
    for (const auto& h : targets)
        if (engine::Component* c = h.Get(); c && !c->IsDestroying()) tell(*c);
}

} // namespace

void ObjectDetectionRng::OnTriggerEnter(engine::Collider* other) {
    ToParent(*this, [other](engine::Component& c) { c.OnTriggerEnter(other); });
}

void ObjectDetectionRng::OnTriggerStay(engine::Collider* other) {
    ToParent(*this, [other](engine::Component& c) { c.OnTriggerStay(other); });
}

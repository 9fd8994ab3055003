#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Collider;
class World;

// Trigger contacts. At the start of every frame it finds the pairs of live colliders on different
// objects that overlap (or touch) where at least one is a trigger, and tells every component of
// both objects (disabled ones too, so a contact can switch a behaviour on): OnTriggerEnter(other)
// when a pair starts overlapping, OnTriggerExit(other) when it stops, and OnTriggerStay(other) on
// the later frames while it lasts (once Component declares that hook). When one side is disabled,
// deactivated or destroyed, the other side (if it still takes part) gets OnTriggerExit at once,
// while the leaving collider can still be read. A side is only told of an exit after it was told
// of the entry.
//
// Made by the program (and by tests) after its world, and gone before it:
//     engine::World world;
//     engine::PhysicsSystem physics(world);   // adds itself to the world, removes itself when gone
class PhysicsSystem final : public WorldSystem {
public:
    // After the systems of the default order 0 (such as input polling).
    static constexpr int kOrder = 10;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void BeginFrame() override;
    int order() const override { return kOrder; }

    // Number of pairs currently overlapping (diagnostics, tests).
    size_t ContactCount() const { return m_pairs.size(); }

    // Called by a collider leaving (OnDisable): ends its pairs in every installed system.
    static void ColliderLeft(Collider& collider);

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Handle<Collider> a;
        Handle<Collider> b;
        bool aTold = false; // a's object was sent OnTriggerEnter
        bool bTold = false;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    void EndPairsOf(Collider& leaving);
    void Enter(const Key& key, Collider& a, Collider& b);
    void Exit(const Key& key);
    void Stay(const Key& key);

    World& m_world;
    std::map<Key, Pair> m_pairs;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RecyclingAllocator.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Bounds.h"

namespace engine {

class Collider;
class GameObject;
class World;

// Trigger contacts. At the start of every frame it finds the pairs of live colliders on different
// objects that overlap (or touch) where at least one is a trigger, and tells the components of both
// objects (disabled ones too, so a contact can switch a behaviour on): OnTriggerEnter(other) when a
// pair starts overlapping, OnTriggerExit(other) when it stops, and OnTriggerStay(other) on the later
// frames while it lasts. When one side is disabled, deactivated or destroyed, the other side (if it
// still takes part) gets OnTriggerExit at once, while the leaving collider can still be read. A side
// is only told of an exit after it was told of the entry.
//
// Only components whose class overrides a hook are called for it (the others would do nothing), and
// OnTriggerStay only while the component's HearsTriggerStay() says so. A
// pair of objects neither of which has such a component is not followed at all: nobody would hear
// of it, and a listener added to one of them later hears of the contact as an entry on the next
// frame. Once its lists have grown to the scene's size a frame allocates nothing (a new pair takes
// one map node).
//
// What it found is kept from frame to frame: a frame in which no collider joined, left, moved,
// changed its shape or its part keeps the last frame's pairs, and one in which some moved finds
// again only the pairs of those.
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
    // What an entry takes part as: a pair needs a listener and a trigger (one collider may be both).
    enum Role : uint8_t { kListens = 1, kTrigger = 2, kBoth = kListens | kTrigger };
    // A registered collider: whether it is live, what its object listens to, and its box as of
    // the last sweep that looked at it. Kept from frame to frame while the registry stays.
    struct Entry {
        Vector3 min;
        Vector3 max;
        Collider* collider;
        const GameObject* object;
        Bounds bounds;
        // The transform's version when the box was taken (0: never taken), and for a sphere its
        // world shape's serial then.
        uint64_t transformVersion;
        uint64_t shapeSerial;
        uint8_t role;
        bool live;
        bool staysHeard; // some component takes OnTriggerStay and hears it now
        bool sphere;     // a SphereCollider: bounds holds its world centre and radius
        bool moved;      // its box changed this frame
    };
    // Where an entry falls in the sweep: sorting these small keys instead of the entries moves
    // them in exactly the same order (the sort sees the same comparisons).
    struct SweepKey {
        float minX;
        uint32_t entry;
    };
    struct Found {
        Key key;
        Handle<Collider> a;
        Handle<Collider> b;
        uint32_t entryA; // a's and b's places in m_entries
        uint32_t entryB;
        bool staysHeard; // either side takes OnTriggerStay
    };
    // Contacts come and go every frame: their nodes are recycled.
    using Pairs = std::map<Key, Pair, std::less<Key>, RecyclingAllocator<std::pair<const Key, Pair>>>;
    // A pair going on this frame whose stay is heard, and where it stands in m_pairs.
    struct Staying {
        Key key;
        Pairs::iterator at;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    void EndPairsOf(Collider& leaving);
    void Enter(const Key& key, Collider& a, Collider& b);
    void Exit(const Key& key);
    void Stay(const Key& key);
    void Stay(Pairs::iterator at);
    // Brings m_entries in line with the registry (when it changed) and the live colliders' roles.
    // Returns whether the sweep must run again because who takes part, or how, changed.
    bool RefreshEntries(bool& anyListens);
    // Takes the boxes of the entries in m_keys that changed (into m_moved); true when one did.
    bool RefreshBounds();
    // Finds the overlapping pairs among the entries in m_keys into m_found, in key order.
    void Sweep();
    // The same, from the last frame's pairs, when only some entries moved: their pairs are found
    // again, the others kept. False (m_found spoilt) when it cannot tell the order in which the
    // sweep would test two shapes.
    bool SweepMoved();
    // Adds the pair of two entries to m_found when they make one (their boxes, then shapes, meet).
    void Consider(const Entry& ei, const Entry& ej);
    // Puts the entries taking part in sweep order (by min.x) into m_keys: from registration
    // order after a change of who takes part, else from the last sweep's order.
    void SortEntries(bool fromScratch);
    // Tells the frame's exits, stays and entries: m_found against m_pairs.
    void TellContacts();

    World& m_world;
    Pairs m_pairs;
    // Pairs ended by a collider leaving (EndPairsOf), so far: an iterator kept across handlers is
    // only used while this stays the same.
    uint64_t m_leftPairs = 0;
    // Every registered collider, in registration order, as of the registry's epoch.
    std::vector<Entry> m_entries;
    uint64_t m_registryEpoch = 0;
    bool m_entriesMade = false;
    // Whether colliders that neither listen nor are triggers took part in the last sweep (they do
    // only while some collider both listens and is a trigger).
    bool m_plainTakePart = false;
    // m_found holds the pairs of the entries as they are in m_entries (false after a frame
    // without a listener, which sweeps nothing).
    bool m_foundCurrent = false;
    // A frame's working lists, kept for the next frame.
    std::vector<SweepKey> m_keys;      // the entries taking part, in the last sweep's order
    std::vector<uint32_t> m_listeners; // the entries that listen, in sweep order
    // The entries taking part that listen, and their boxes as SweepMoved reads them.
    std::vector<uint32_t> m_partListeners;
    struct ListenerBox {
        Vector3 min;
        Vector3 max;
        uint32_t entry;
    };
    std::vector<ListenerBox> m_listenerBoxes;
    // The entries taking part whose boxes changed this frame, in sweep order.
    std::vector<uint32_t> m_moved;
    std::vector<Found> m_found;
    // The last frame's pairs.
    std::vector<Key> m_sweptKeys;
    std::vector<Key> m_ended;
    // The pairs of colliders leaving now (EndPairsOf), as a stack.
    std::vector<Key> m_leavingKeys;
    std::vector<Staying> m_staying;
    std::vector<Found> m_started;
    // The last frame had no listener and no pair, as of these epochs (see BeginFrame).
    bool m_quiet = false;
    uint64_t m_quietJoins = 0;
    uint64_t m_quietComponents = 0;
};

} // namespace engine

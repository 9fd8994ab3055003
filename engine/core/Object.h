#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/core/ObjectHeap.h"

namespace engine {

// Identity of an object in the slot table. A slot is reused only with a new generation, so a
// stale id never refers to the object that took the slot later.
struct ObjectId {
    uint32_t index = 0; // 0 is "no object"
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Base of game objects and components: a name and a slot in the table that handles read.
// Not copyable; the slot is released when the object is destroyed (freed).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Game objects and components are made in the object heap (see ObjectHeap).
    static void* operator new(std::size_t size) { return ObjectHeap::Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ObjectHeap::Allocate(size, static_cast<std::size_t>(align));
    }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectHeap::Free(p, size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ObjectHeap::Free(p, size, static_cast<std::size_t>(align));
    }

    const std::string& name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    ObjectId id() const { return m_id; }
    // A number unique for the run (never reused), like an instance id.
    int64_t GetInstanceID() const { return m_instanceId; }

    // True once Destroy was asked for; the object still answers until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    // The live object in a slot, or null once it is freed or when the generation does not match.
    // Inline: every handle read comes here.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= s_slots.size()) return nullptr;
        const Slot& s = s_slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects (diagnostics, tests).
    static size_t LiveCount();
    // Makes the next objects take the lowest free slots first, so their ids rise in the order they
    // are made, as in a fresh process (tests start from it). Generations are kept: a stale id
    // stays stale.
    static void ReuseLowestSlotsFirst();

protected:
    std::string m_name;

private:
    friend class World;
    friend class GameObject;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // The slot table; slot 0 stays empty. Constant-initialised, so it outlives every object.
    static inline std::vector<Slot> s_slots;

    // A new identity in the same slot: ids taken before read null, and the instance id is the
    // newest (see World::Renew).
    void Renew();

    ObjectId m_id;
    int64_t m_instanceId;
    bool m_destroying = false;
};

} // namespace engine

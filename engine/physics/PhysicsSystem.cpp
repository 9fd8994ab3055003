#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// The systems alive now (normally one), so a collider leaving can end its pairs at once.
std::vector<PhysicsSystem*> g_systems;

constexpr int kIdBits = 32;

enum class Contact { Enter, Stay, Exit };

const char* ContactName(Contact kind) {
    switch (kind) {
    case Contact::Enter: return "OnTriggerEnter";
    case Contact::Stay: return "OnTriggerStay";
    case Contact::Exit: return "OnTriggerExit";
    }
    return "?";
}

// Stay contacts reach components whose base class declares OnTriggerStay.
template <class C>
void SendStay(C& component, [[maybe_unused]] Collider* other) {
    if constexpr (requires { component.OnTriggerStay(other); }) component.OnTriggerStay(other);
}

// Sends the contact to every component of the object that is not being destroyed. Handlers may
// add, remove or destroy components and objects; the list is taken first.
void Tell(GameObject& object, Contact kind, Collider* other) {
    std::vector<Handle<Component>> targets;
    targets.reserve(object.components().size());
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.Get();
        if (!c || c->IsDestroying()) continue;
        try {
            switch (kind) {
            case Contact::Enter: c->OnTriggerEnter(other); break;
            case Contact::Stay: SendStay(*c, other); break;
            case Contact::Exit: c->OnTriggerExit(other); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(std::string(ContactName(kind)) + " of " + c->type().name + ": " + e.what(), c->gameObject());
        }
    }
}

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << kIdBits) | id.generation; }

bool Live(const Handle<Collider>& h) {
    const Collider* c = h.Get();
    return c && c->IsLive();
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world) : m_world(world) {
    g_systems.push_back(this);
    m_world.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    g_systems.erase(std::remove(g_systems.begin(), g_systems.end(), this), g_systems.end());
    if (World::CurrentOrNull() == &m_world) m_world.RemoveSystem(this);
}

PhysicsSystem::Key PhysicsSystem::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t ka = Pack(a.id()), kb = Pack(b.id());
    return ka < kb ? Key{ka, kb} : Key{kb, ka};
}

void PhysicsSystem::ColliderLeft(Collider& collider) {
    const std::vector<PhysicsSystem*> systems = g_systems;
    for (PhysicsSystem* s : systems)
        if (std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) s->EndPairsOf(collider);
}

void PhysicsSystem::EndPairsOf(Collider& leaving) {
    const ObjectId id = leaving.id();
    std::vector<Key> keys;
    for (const auto& [key, pair] : m_pairs)
        if (pair.a.id() == id || pair.b.id() == id) keys.push_back(key);
    for (const Key& key : keys) {
        auto it = m_pairs.find(key);
        if (it == m_pairs.end()) continue; // ended by an earlier handler
        const Pair pair = it->second;
        m_pairs.erase(it);
        const bool leavingIsA = pair.a.id() == id;
        const Handle<Collider>& survivor = leavingIsA ? pair.b : pair.a;
        const bool told = leavingIsA ? pair.bTold : pair.aTold;
        if (told && Live(survivor)) Tell(*survivor->gameObject(), Contact::Exit, &leaving);
    }
}

void PhysicsSystem::Enter(const Key& key, Collider& a, Collider& b) {
    if (m_pairs.count(key)) return;
    Pair& pair = m_pairs[key];
    pair.a = Handle<Collider>(&a);
    pair.b = Handle<Collider>(&b);
    pair.aTold = true;
    const Handle<Collider> ha = pair.a, hb = pair.b;
    Tell(*a.gameObject(), Contact::Enter, &b);
    auto it = m_pairs.find(key);
    if (it == m_pairs.end() || !Live(ha) || !Live(hb)) return; // a handler ended it
    it->second.bTold = true;
    Tell(*b.gameObject(), Contact::Enter, &a);
}

void PhysicsSystem::Exit(const Key& key) {
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return;
    const Pair pair = it->second;
    m_pairs.erase(it);
    if (pair.aTold && Live(pair.a) && pair.b) Tell(*pair.a->gameObject(), Contact::Exit, pair.b.Get());
    if (pair.bTold && Live(pair.b) && pair.a) Tell(*pair.b->gameObject(), Contact::Exit, pair.a.Get());
}

void PhysicsSystem::Stay(const Key& key) {
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return;
    const Pair pair = it->second;
    if (!Live(pair.a) || !Live(pair.b)) return;
    if (pair.aTold) Tell(*pair.a->gameObject(), Contact::Stay, pair.b.Get());
    if (pair.bTold && Live(pair.a) && Live(pair.b)) Tell(*pair.b->gameObject(), Contact::Stay, pair.a.Get());
}

void PhysicsSystem::BeginFrame() {
    struct Entry {
        Collider* collider;
        Bounds bounds;
    };
    std::vector<Entry> entries;
    for (Collider* c : Physics::ActiveColliders()) entries.push_back({c, c->bounds()});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& l, const Entry& r) { return l.bounds.min().x < r.bounds.min().x; });

    // Sweep along x: only boxes whose x ranges meet can overlap.
    struct Found {
        Key key;
        Handle<Collider> a;
        Handle<Collider> b;
    };
    std::vector<Found> found;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float reach = entries[i].bounds.max().x;
        for (size_t j = i + 1; j < entries.size() && entries[j].bounds.min().x <= reach; ++j) {
            Collider* a = entries[i].collider;
            Collider* b = entries[j].collider;
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!entries[i].bounds.Intersects(entries[j].bounds) || !a->Overlaps(*b)) continue;
            const Key key = KeyOf(*a, *b);
            if (Pack(a->id()) > Pack(b->id())) std::swap(a, b);
            found.push_back({key, Handle<Collider>(a), Handle<Collider>(b)});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& l, const Found& r) { return l.key < r.key; });

    std::vector<Key> ended, staying;
    std::vector<Found> started;
    auto f = found.begin();
    for (const auto& [key, pair] : m_pairs) {
        while (f != found.end() && f->key < key) started.push_back(*f++);
        if (f != found.end() && f->key == key) {
            staying.push_back(key);
            ++f;
        } else {
            ended.push_back(key);
        }
    }
    started.insert(started.end(), f, found.end());

    for (const Key& key : ended) Exit(key);
    for (const Key& key : staying) Stay(key);
    for (const Found& s : started) {
        Collider* a = s.a.Get();
        Collider* b = s.b.Get();
        if (a && b && a->IsLive() && b->IsLive()) Enter(s.key, *a, *b);
    }
}

} // namespace engine

#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/math/SameBits.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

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

bool Takes(const Component& c, Contact kind) {
    const ComponentType& type = c.type();
    switch (kind) {
    case Contact::Enter: return type.takesTriggerEnter;
    case Contact::Stay: return type.takesTriggerStay && c.HearsTriggerStay();
    case Contact::Exit: return type.takesTriggerExit;
    }
    return false;
}

// Whether some component of the object takes the contact now.
bool AnyTakes(const GameObject& object, Contact kind) {
    for (const auto& c : object.components())
        if (Takes(*c, kind)) return true;
    return false;
}

// The systems a leaving collider is being ended in, as a stack like g_telling's.
std::vector<PhysicsSystem*> g_leaving;

// The components being told of a contact, as a stack: a handler's own contacts (a collider it
// switches off ends its pairs at once) push above the ones being told, so the list is never
// allocated again once it has grown.
std::vector<Handle<Component>> g_telling;

// Sends the contact to every component of the object that takes it and is not being destroyed.
// Handlers may add, remove or destroy components and objects; the list is taken first.
void Tell(GameObject& object, Contact kind, Collider* other) {
    const size_t base = g_telling.size();
    for (const auto& c : object.components())
        if (Takes(*c, kind)) g_telling.emplace_back(c.get());
    for (size_t i = base; i < g_telling.size(); ++i) {
        Component* c = g_telling[i].Get();
        if (!c || c->IsDestroying()) continue;
        try {
            switch (kind) {
            case Contact::Enter: c->OnTriggerEnter(other); break;
            case Contact::Stay: c->OnTriggerStay(other); break;
            case Contact::Exit: c->OnTriggerExit(other); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(std::string(ContactName(kind)) + " of " + c->type().name + ": " + e.what(), c->gameObject());
        }
    }
    g_telling.resize(base);
}

// Which hooks the object's components take: any trigger hook, and OnTriggerStay.
void Listening(const GameObject& object, bool& any, bool& stay) {
    any = stay = false;
    for (const auto& c : object.components()) {
        const ComponentType& t = c->type();
        any = any || t.takesTriggerEnter || t.takesTriggerStay || t.takesTriggerExit;
        stay = stay || t.takesTriggerStay;
    }
}

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << kIdBits) | id.generation; }

// SphereCollider::Overlaps on the world centre and radius a sphere's bounds hold.
bool SpheresMeet(const Bounds& a, const Bounds& b) {
    const float reach = b.extents.x + a.extents.x;
    return (b.center - a.center).sqrMagnitude() <= reach * reach;
}

// Bounds::Intersects, from the corners already at hand.
bool BoxesMeet(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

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
    // The systems as they were when the collider left (a handler may end one).
    const size_t base = g_leaving.size();
    g_leaving.insert(g_leaving.end(), g_systems.begin(), g_systems.end());
    for (size_t i = base; i < g_leaving.size(); ++i) {
        PhysicsSystem* s = g_leaving[i];
        if (std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) s->EndPairsOf(collider);
    }
    g_leaving.resize(base);
}

void PhysicsSystem::EndPairsOf(Collider& leaving) {
    const ObjectId id = leaving.id();
    // The pairs as they were when the collider left, on a stack that a handler's own leaving
    // collider pushes above.
    const size_t base = m_leavingKeys.size();
    for (const auto& [key, pair] : m_pairs)
        if (pair.a.id() == id || pair.b.id() == id) m_leavingKeys.push_back(key);
    for (size_t i = base; i < m_leavingKeys.size(); ++i) {
        const Key key = m_leavingKeys[i];
        auto it = m_pairs.find(key);
        if (it == m_pairs.end()) continue; // ended by an earlier handler
        const Pair pair = it->second;
        m_pairs.erase(it);
        ++m_leftPairs;
        const bool leavingIsA = pair.a.id() == id;
        const Handle<Collider>& survivor = leavingIsA ? pair.b : pair.a;
        const bool told = leavingIsA ? pair.bTold : pair.aTold;
        if (told && Live(survivor)) Tell(*survivor->gameObject(), Contact::Exit, &leaving);
    }
    m_leavingKeys.resize(base);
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
    if (it != m_pairs.end()) Stay(it);
}

void PhysicsSystem::Stay(Pairs::iterator at) {
    const Pair pair = at->second;
    if (!Live(pair.a) || !Live(pair.b)) return;
    if (pair.aTold) Tell(*pair.a->gameObject(), Contact::Stay, pair.b.Get());
    if (pair.bTold && Live(pair.a) && Live(pair.b)) Tell(*pair.b->gameObject(), Contact::Stay, pair.a.Get());
}

bool PhysicsSystem::RefreshEntries(bool& anyListens) {
    bool changed = false;
    if (!m_entriesMade || m_registryEpoch != Physics::registryEpoch()) {
        // Colliders joined or left: the entries are made again, and every box taken anew.
        m_entriesMade = true;
        m_registryEpoch = Physics::registryEpoch();
        m_entries.clear();
        for (const Handle<Collider>& h : Physics::Registered())
            if (Collider* c = h.Get())
                m_entries.push_back({{}, {}, c, c->gameObject(), {}, 0, 0, 0, false, false, c->IsSphere(), false});
        changed = true;
    }
    anyListens = false;
    bool anyBoth = false;
    for (Entry& e : m_entries) {
        Collider& c = *e.collider;
        if (!c.IsLive()) {
            changed = changed || e.live;
            e.live = false;
            continue;
        }
        // What the object listens to, kept on the collider until the object's components change.
        const GameObject& object = *e.object;
        if (c.m_hooksVersion != object.componentsVersion()) {
            Listening(object, c.m_objectListens, c.m_objectTakesStay);
            c.m_hooksVersion = object.componentsVersion();
        }
        const bool listens = c.m_objectListens;
        const bool staysHeard = c.m_objectTakesStay && AnyTakes(object, Contact::Stay);
        const auto role = static_cast<uint8_t>((listens ? kListens : 0) | (c.isTrigger() ? kTrigger : 0));
        changed = changed || !e.live || role != e.role || staysHeard != e.staysHeard;
        e.live = true;
        e.role = role;
        e.staysHeard = staysHeard;
        anyListens = anyListens || listens;
        anyBoth = anyBoth || role == kBoth;
    }
    // A collider that neither listens nor is a trigger only pairs with one that does both: without
    // such a one it takes part in no pair, and its shape is not looked at.
    changed = changed || anyBoth != m_plainTakePart;
    m_plainTakePart = anyBoth;
    return changed;
}

bool PhysicsSystem::RefreshBounds() {
    m_moved.clear();
    for (SweepKey& key : m_keys) {
        Entry& e = m_entries[key.entry];
        const Collider& c = *e.collider;
        const uint64_t version = c.transform()->version();
        Bounds b;
        if (e.sphere) {
            // A sphere is its box's centre and size, which stay while its serial does.
            const auto& sphere = static_cast<const SphereCollider&>(c);
            const uint64_t serial = sphere.worldShapeSerial();
            if (serial == e.shapeSerial && e.transformVersion != 0) {
                e.moved = false;
                continue;
            }
            e.shapeSerial = serial;
            b = sphere.SphereCollider::bounds();
            e.moved = !SameBits(b, e.bounds) || e.transformVersion == 0;
        } else {
            // Another shape can turn inside the same box.
            b = c.bounds();
            e.moved = !SameBits(b, e.bounds) || version != e.transformVersion || e.transformVersion == 0;
        }
        e.transformVersion = version;
        if (!e.moved) continue;
        e.bounds = b;
        e.min = b.min();
        e.max = b.max();
        key.minX = e.min.x;
        m_moved.push_back(key.entry);
    }
    return !m_moved.empty();
}

void PhysicsSystem::SortEntries(bool fromScratch) {
    const auto before = [](const SweepKey& l, const SweepKey& r) { return l.minX < r.minX; };
    if (fromScratch) {
        std::sort(m_keys.begin(), m_keys.end(), before);
        return;
    }
    // The last order is nearly right when only some colliders moved: an insertion sort mends it
    // in about one pass, and keeps the order of equal keys.
    for (size_t i = 1; i < m_keys.size(); ++i) {
        const SweepKey key = m_keys[i];
        size_t j = i;
        for (; j > 0 && before(key, m_keys[j - 1]); --j) m_keys[j] = m_keys[j - 1];
        m_keys[j] = key;
    }
}

void PhysicsSystem::BeginFrame() {
    // A frame after one with no listener and no pair, with no collider joined and no component
    // added since, has no listener either (a collider leaving or a component going adds none).
    if (m_quiet && m_quietJoins == Physics::joinEpoch() && m_quietComponents == GameObject::componentsAddedEpoch())
        return;
    m_quiet = false;
    bool anyListens = false;
    const bool takingPartChanged = RefreshEntries(anyListens);
    if (!anyListens) {
        // Without a listener there is no pair: the shapes are not even looked at.
        m_found.clear();
        m_foundCurrent = false;
        if (m_pairs.empty() && m_sweptKeys.empty()) {
            m_quiet = true;
            m_quietJoins = Physics::joinEpoch();
            m_quietComponents = GameObject::componentsAddedEpoch();
            return;
        }
    } else {
        const bool fromScratch = takingPartChanged || !m_foundCurrent;
        if (fromScratch) {
            // The entries taking part, in registration order.
            m_keys.clear();
            m_partListeners.clear();
            for (size_t i = 0; i < m_entries.size(); ++i) {
                const Entry& e = m_entries[i];
                if (!e.live || (!m_plainTakePart && e.role == 0)) continue;
                m_keys.push_back({e.min.x, static_cast<uint32_t>(i)});
                if (e.role & kListens) m_partListeners.push_back(static_cast<uint32_t>(i));
            }
        }
        const bool moved = RefreshBounds();
        // Nothing joined, left, moved or changed its part: the pairs are the last sweep's.
        if ((fromScratch || moved) && (fromScratch || !SweepMoved())) {
            SortEntries(fromScratch);
            m_found.clear();
            Sweep();
        }
        m_foundCurrent = true;
    }
    // Most frames find the pairs of the frame before.
    const bool same = m_found.size() == m_sweptKeys.size() &&
                      std::equal(m_found.begin(), m_found.end(), m_sweptKeys.begin(),
                                 [](const Found& found, const Key& key) { return found.key == key; });
    if (!same) {
        m_sweptKeys.clear();
        for (const Found& found : m_found) m_sweptKeys.push_back(found.key);
    }
    // The pairs kept are always among the last sweep's (only a leaving collider ends one between
    // sweeps): when as many are kept as were found again, no pair starts or ends this frame, and
    // without a heard stay there is nothing to tell.
    if (same && m_pairs.size() == m_found.size() &&
        std::none_of(m_found.begin(), m_found.end(), [](const Found& found) { return found.staysHeard; }))
        return;
    TellContacts();
}

void PhysicsSystem::Consider(const Entry& ei, const Entry& ej) {
    if ((ei.role | ej.role) != kBoth || ei.object == ej.object) return;
    if (!BoxesMeet(ei.min, ei.max, ej.min, ej.max)) return;
    Collider* a = ei.collider;
    Collider* b = ej.collider;
    // Two spheres meet as SphereCollider::Overlaps says, from the centres and radii their boxes
    // already hold (nothing has moved since), whichever comes first.
    const bool meet = ei.sphere && ej.sphere ? SpheresMeet(ei.bounds, ej.bounds) : a->Overlaps(*b);
    if (!meet) return;
    const Key key = KeyOf(*a, *b);
    auto ea = static_cast<uint32_t>(&ei - m_entries.data());
    auto eb = static_cast<uint32_t>(&ej - m_entries.data());
    if (Pack(a->id()) > Pack(b->id())) {
        std::swap(a, b);
        std::swap(ea, eb);
    }
    m_found.push_back({key, Handle<Collider>(a), Handle<Collider>(b), ea, eb, ei.staysHeard || ej.staysHeard});
}

void PhysicsSystem::Sweep() {
    // The entry at place i of the sweep order.
    const auto at = [this](size_t i) -> const Entry& { return m_entries[m_keys[i].entry]; };

    // Along x: only boxes whose x ranges meet can overlap. An entry is tried against the ones after
    // it in the sweep.
    const size_t n = m_keys.size();
    // Every pair has a listener: one that does not listen is only tried against the listeners after it.
    m_listeners.clear();
    for (size_t i = 0; i < n; ++i)
        if (at(i).role & kListens) m_listeners.push_back(static_cast<uint32_t>(i));
    size_t nextListener = 0; // the first listener after entry i
    for (size_t i = 0; i < n; ++i) {
        const Entry& ei = at(i);
        const float reach = ei.max.x;
        while (nextListener < m_listeners.size() && m_listeners[nextListener] <= i) ++nextListener;
        if (ei.role & kListens) {
            for (size_t j = i + 1; j < n && m_keys[j].minX <= reach; ++j) Consider(ei, at(j));
        } else {
            for (size_t k = nextListener; k < m_listeners.size() && m_keys[m_listeners[k]].minX <= reach; ++k)
                Consider(ei, at(m_listeners[k]));
        }
    }
    std::sort(m_found.begin(), m_found.end(), [](const Found& l, const Found& r) { return l.key < r.key; });
}

bool PhysicsSystem::SweepMoved() {
    // A moved entry is tried against every other that can pair with it (a listener against all,
    // another only against the listeners), and a pair of two moved ones once, from the first of
    // them. The sweep tests the shapes of a pair in its order along x: two spheres meet the same
    // either way, other shapes are tested in that order, and a tie leaves it to the sweep.
    std::erase_if(m_found, [this](const Found& f) { return m_entries[f.entryA].moved || m_entries[f.entryB].moved; });
    m_listenerBoxes.clear();
    for (uint32_t listener : m_partListeners) {
        const Entry& e = m_entries[listener];
        m_listenerBoxes.push_back({e.min, e.max, listener});
    }
    bool ordered = true;
    for (uint32_t index : m_moved) {
        const Entry& moved = m_entries[index];
        const auto tryWith = [&](uint32_t other) {
            const Entry& e = m_entries[other];
            if (other == index || (e.moved && other < index)) return;
            if (moved.sphere && e.sphere) Consider(moved, e);
            else if (moved.min.x < e.min.x) Consider(moved, e);
            else if (e.min.x < moved.min.x) Consider(e, moved);
            else ordered = false;
        };
        if (moved.role & kListens) {
            for (const SweepKey& k : m_keys) tryWith(k.entry);
        } else {
            // Only listeners whose boxes meet this one's can pair with it.
            for (const ListenerBox& l : m_listenerBoxes)
                if (BoxesMeet(moved.min, moved.max, l.min, l.max)) tryWith(l.entry);
        }
        if (!ordered) return false;
    }
    std::sort(m_found.begin(), m_found.end(), [](const Found& l, const Found& r) { return l.key < r.key; });
    return true;
}

void PhysicsSystem::TellContacts() {
    m_ended.clear();
    m_staying.clear();
    m_started.clear();
    size_t f = 0;
    const size_t found = m_found.size();
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
        const Key& key = it->first;
        while (f < found && m_found[f].key < key) m_started.push_back(m_found[f++]);
        if (f < found && m_found[f].key == key) {
            if (m_found[f].staysHeard) m_staying.push_back({key, it});
            ++f;
        } else {
            m_ended.push_back(key);
        }
    }
    for (; f < found; ++f) m_started.push_back(m_found[f]);

    for (const Key& key : m_ended) Exit(key);
    // Exits erase only ended pairs, so the staying pairs' places hold until a collider leaves.
    const uint64_t left = m_leftPairs;
    for (const Staying& s : m_staying) {
        if (m_leftPairs == left) Stay(s.at);
        else Stay(s.key);
    }
    for (const Found& s : m_started) {
        Collider* a = s.a.Get();
        Collider* b = s.b.Get();
        if (a && b && a->IsLive() && b->IsLive()) Enter(s.key, *a, *b);
    }
}

} // namespace engine

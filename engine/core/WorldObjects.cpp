// The objects of World: making, copying, finding and marking objects for destruction, and the
// components joining and leaving the live set as objects are activated and deactivated.
#include <cassert>

#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// The world owns the new object through m_objects, and the pointer returned does not own it. With
// a parent, the child takes the parent's scene id and active state, so the sceneId passed in
// counts only for a root.
GameObject* World::NewObject(std::string name, Transform* parent, uint32_t sceneId) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->m_world = this;
    raw->m_sceneId = sceneId;
    // Read before the push, so it equals the slot the object is about to take: with three objects
    // in the list, the new one gets 3. The flush frees objects by this index and renumbers those
    // that move.
    raw->m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->m_transform = t.get();
    raw->Attach(std::move(t), &TypeOf<Transform>());
    if (parent) {
        raw->m_transform->m_parent = parent;
        parent->m_children.push_back(raw->m_transform);
        parent->NoteChildren();
        raw->m_sceneId = parent->gameObject()->m_sceneId;
        raw->m_activeInHierarchy = parent->gameObject()->activeInHierarchy();
    }
    return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, m_activeSceneId);
}

// Includes inactive objects and those marked for destruction but not yet freed, which the Find
// methods pass over.
std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (const auto& g : m_objects)
        if (g) out.push_back(g.get());
    return out;
}

// While a load is assembling objects, the component only joins the lists; its Awake and OnEnable
// wait for a later activation.
void World::Register(Component* c) {
    m_lists.Add(c);
    if (m_assembling == 0 && c->m_gameObject->activeInHierarchy()) {
        AwakeComponent(c);
        // Its Awake may have deactivated the object: then it goes live when the object is next
        // activated, not now.
        if (c->m_enabled && !c->IsDestroying() && c->m_gameObject->activeInHierarchy()) SetComponentLive(c, true);
    }
}

void World::AwakeComponent(Component* c) {
    if (c->m_awoken) return;
    // Set before the hook runs, so an Awake that leads back here is not run twice. The flush also
    // reads this flag: a component that never woke gets no OnDestroy.
    c->m_awoken = true;
    CallHook(c, "Awake", [&] { c->Awake(); });
}

// m_enabledCalled pairs each OnEnable with one OnDisable, so asking for the state a component
// already has does nothing. It flips before the hook, so a component disabled from its own
// OnEnable still gets its OnDisable.
void World::SetComponentLive(Component* c, bool live) {
    if (live && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        // A component not yet on the lists waits for its Start when it joins them.
        m_lists.NoteLive(c);
        CallHook(c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!live && c->m_enabledCalled) {
        c->m_enabledCalled = false;
        CallHook(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::NoteAwake(Component* c) { m_lists.NoteAwake(c); }

// Handles the components of this one object; children are not walked here.
void World::ActivateTree(GameObject* go) {
    if (m_assembling > 0) return;
    // Hooks may add or remove components, so the loop goes by index and checks the size again each
    // turn. The count is taken first: if an Awake adds a third component to two, this loop still
    // stops after the second.
    const size_t count = go->m_components.size();
    for (size_t i = 0; i < count && i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        // Tested for each component, since a hook of an earlier one may have deactivated the
        // object.
        if (c->IsDestroying() || !go->activeInHierarchy()) continue;
        AwakeComponent(c);
        if (c->m_enabled && go->activeInHierarchy()) SetComponentLive(c, true);
    }
}

void World::DeactivateTree(GameObject* go) {
    for (auto& cp : go->m_components) {
        Component* c = cp.get();
        SetComponentLive(c, false);
        // Done for components that were not live too, and after OnDisable, so a routine started by
        // that hook is stopped as well. The empty name means every routine of the host.
        m_routines.Stop(*c, {});
    }
}

// A null position or rotation leaves the one the template gave. Name and placement are set before
// the fields are read and the object is activated.
GameObject* World::InstantiateTemplate(std::string_view templateName, Transform* parent, const Vector3* position,
                                       const Quaternion* rotation) {
    ContentError err;
    const JsonValue* data = TemplateData(templateName, &err);
    if (!data) {
        Log::Error("Instantiate: " + err.ToString());
        return nullptr;
    }
    SceneLoader loader(*this, err.file, parent ? parent->gameObject()->m_sceneId : m_activeSceneId);
    loader.NoteTemplate(templateName);
    GameObject* go = loader.Build((*data)["object"], parent, "object");
    if (!go) {
        Log::Error("Instantiate: " + loader.error().ToString());
        loader.Abort();
        return nullptr;
    }
    go->SetName(go->name() + "(Clone)");
    if (position) go->transform()->SetPosition(*position);
    if (rotation) go->transform()->SetRotation(*rotation);
    loader.ReadFields();
    loader.Activate();
    return go;
}

GameObject* World::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateTemplate(templateName, parent, &position, &rotation);
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    return InstantiateTemplate(templateName, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    SceneLoader loader(*this, "copy of " + original.Path(), parent ? parent->gameObject()->m_sceneId : m_activeSceneId);
    GameObject* go = loader.Clone(original, parent);
    // Built from the original's full name, so a copy of "Coin(Clone)" is named
    // "Coin(Clone)(Clone)".
    go->SetName(original.name() + "(Clone)");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    loader.ReadFields();
    loader.Activate();
    return go;
}

// Flags the whole subtree but queues only its top. If a child is destroyed first and then its
// parent, both are queued, and OutermostRoots later drops the child because its parent is flagged.
void World::MarkDestroy(GameObject* go) {
    if (go->m_destroying) return;
    std::vector<GameObject*>& stack = m_destroyScratch.marking;
    stack.clear();
    stack.push_back(go);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_destroying = true;
        for (auto& c : g->m_components) c->m_destroying = true;
        for (Transform* t : g->m_transform->children()) stack.push_back(t->gameObject());
    }
    m_destroyQueue.push_back(go);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // A handle is kept because the object may be freed before its time, and the handle then
        // reads null. Asked at time 10 with a delay of 2.5, it is marked by the first flush at
        // 12.5 or later; until then it counts as a normal object.
        m_delayedDestroys.push_back(DelayedDestroy{Handle<GameObject>(object), Time::timeAsDouble() + delay});
        return;
    }
    MarkDestroy(object);
}

void World::Renew(GameObject& object, Component& component) {
    // The asserts disappear when NDEBUG is defined, so callers must meet these conditions
    // themselves.
    assert(!object.activeInHierarchy() && component.gameObject() == &object);
    assert(!component.type().hasUpdate && !component.type().hasLateUpdate);
    object.Renew();
    component.Renew();
    component.m_started = false;
}

void World::Destroy(Component* component) {
    if (!component || component->m_destroying) return;
    // Other code, such as the subtree walks, uses an object's m_transform without a null check, so
    // it must last as long as the object.
    if (component == component->gameObject()->transform()) {
        Log::Error("a Transform cannot be destroyed on its own; destroy the object", component->gameObject());
        return;
    }
    component->m_destroying = true;
    m_componentDestroyQueue.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    MarkDestroy(object);
    if (m_inFrame || m_flushing) return;
    // Only the destroy happens now: scene loads that wait for the frame's end keep waiting.
    std::vector<PendingLoad> waiting;
    waiting.swap(m_pendingLoads);
    // A single pass, which also handles due delayed destroys, queued unloads and anything already
    // in the destroy queues.
    FlushOnce();
    // Loads still queued after the pass go behind the ones set aside, which keeps the older
    // requests first.
    for (PendingLoad& l : m_pendingLoads) waiting.push_back(std::move(l));
    m_pendingLoads.swap(waiting);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole hierarchy moves, from the root down, even when a child is passed in.
    GameObject* root = object->transform()->root()->gameObject();
    // Scene ids start at 1, so 0 means the kept scene has not been made yet.
    if (m_keptSceneId == 0) {
        Scene* kept = NewScene(kKeptSceneName);
        m_keptSceneId = kept->id();
    }
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_sceneId = m_keptSceneId;
        for (Transform* t : g->m_transform->children()) stack.push_back(t->gameObject());
    }
}

// Returns the first match in list order. For "Hud/Score" the slash is at 3: a root named "Hud" is
// sought, then "Score" below it. A root without an active match does not end the search; later
// roots of the same name are tried.
GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    for (const auto& g : m_objects) {
        if (!g || g->IsDestroying() || !g->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (g->name() == nameOrPath) return g.get();
        } else if (!g->transform()->parent() && g->name() == nameOrPath.substr(0, slash)) {
            if (Transform* t = g->transform()->Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& g : m_objects)
        if (g && !g->IsDestroying() && g->activeInHierarchy() && g->tag() == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& g : m_objects)
        if (g && !g->IsDestroying() && g->activeInHierarchy() && g->tag() == tag) out.push_back(g.get());
    return out;
}

// ---------------------------------------------------------------------------------------------

} // namespace engine

/*
 * Keeps an object's active state, scene id and component list consistent as it is switched,
 * re-parented or extended, and delivers messages by name. A change of own flag or of parent both
 * end in one refresh, which tells the world about the object and then walks down the children.
 * Components arrive through a single attach step that links them before the world hears of them.
 * Every broadcast form rests on one per-object send that counts receivers. The static lookups
 * forward to the current world.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The children of the objects being refreshed, as a stack: a nested refresh pushes above its
// caller's, so a refresh allocates nothing once the stack has grown.
std::vector<Transform*> g_refreshing;
} // namespace

GameObject::GameObject(std::string name) { m_name = std::move(name); }

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0..31", this);
        return;
    }
    // Setting the same layer again leaves the shared epoch alone, so lists cached by layer are not
    // rebuilt for nothing.
    if (m_layer == layer) return;
    m_layer = layer;
    ++s_layerEpoch;
}

Scene* GameObject::scene() const {
    if (!m_world) return nullptr;
    for (Scene* s : m_world->Scenes())
        if (s->id() == m_sceneId) return s;
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

// Moving to the root keeps the present scene id; only a parent from another scene changes it, for
// the whole subtree.
void GameObject::OnParentChanged() {
    Transform* p = m_transform->parent();
    if (p && p->gameObject()->m_sceneId != m_sceneId) {
        // A child belongs to its root's scene.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->m_sceneId = p->gameObject()->m_sceneId;
            for (Transform* c : g->m_transform->children()) stack.push_back(c->gameObject());
        }
    }
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

// An unchanged result ends the walk, since nothing below can change either: under a parent being
// activated, a child whose own flag is off stays inactive and its subtree is not visited. The flag
// is stored before the world is called, so code run from there sees the new state.
void GameObject::RefreshActive(bool parentActive) {
    bool now = m_activeSelf && parentActive;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (m_world) {
        if (now) m_world->ActivateTree(this);
        else m_world->DeactivateTree(this);
    }
    // The children are taken first: a handler may re-parent them.
    const size_t base = g_refreshing.size();
    const std::vector<Transform*>& children = m_transform->children();
    g_refreshing.insert(g_refreshing.end(), children.begin(), children.end());
    const size_t end = g_refreshing.size();
    // Indexed because a nested refresh may grow and reallocate the stack. With three children at
    // 0..2, the first child's own children go in from 3 and are dropped again before index 1 is
    // read. The member is passed, not the local, so a switch made meanwhile reaches the remaining
    // children.
    for (size_t i = base; i < end; ++i) g_refreshing[i]->gameObject()->RefreshActive(m_activeInHierarchy);
    g_refreshing.resize(base);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* t = ComponentRegistry::Find(typeName);
    if (!t || !t->create) {
        Log::Error("unknown component type '" + std::string(typeName) + "'", this);
        return nullptr;
    }
    return AddComponent(t->create(), t);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType* type) {
    Component* raw = component.get();
    Attach(std::move(component), type);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_transform = m_transform;
    raw->m_type = type;
    // True only if the type record describes the component's actual class. Cast results are cached
    // per record, so a subclass carrying its base's record must be cast each time. A null record
    // gives false, which keeps the cast code from reading it.
    raw->m_typeExact = type && type->cls && *type->cls == typeid(*raw);
    m_components.push_back(std::move(c));
    ++m_componentsVersion;
    ++s_componentsAddedEpoch;
    if (m_world) m_world->Register(raw);
}

int GameObject::SendTo(std::string_view method, const MessageArg& arg) {
    int received = 0;
    // Components added by a receiver are not called for this message.
    const size_t count = m_components.size();
    // The size is checked again on each pass because a receiver may shrink the list.
    for (size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_type) continue;
        const MessageInfo* m = c->m_type->FindMessage(method);
        if (!m) continue;
        std::string error;
        // A call that fails is logged and does not count as received.
        if (m->call(c, arg, error)) ++received;
        else Log::Error("message '" + std::string(method) + "' to " + c->m_type->name + ": " + error, this);
    }
    return received;
}

void GameObject::SendMessage(std::string_view method, MessageArg arg, bool requireReceiver) {
    if (SendTo(method, arg) == 0 && requireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver", this);
}

void GameObject::BroadcastMessage(std::string_view method, MessageArg arg, bool requireReceiver) {
    int received = 0;
    std::vector<Handle<GameObject>> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // An inactive descendant is skipped with its subtree, but the object itself receives the
        // message even when inactive.
        if (!g->activeInHierarchy() && g != this) continue;
        order.push_back(g);
        const auto& ch = g->m_transform->children();
        // Pushed in reverse so the first child is popped first: children A (with child A1) and B
        // give this, A, A1, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Receivers are held as handles, so one that no longer resolves when its turn comes is passed
    // over.
    for (const auto& h : order)
        if (GameObject* g = h.Get()) received += g->SendTo(method, arg);
    if (received == 0 && requireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver", this);
}

void GameObject::SendMessageUpwards(std::string_view method, MessageArg arg, bool requireReceiver) {
    int received = 0;
    for (Transform* t = m_transform; t; t = t->parent()) received += t->gameObject()->SendTo(method, arg);
    if (received == 0 && requireReceiver)
        Log::Error("SendMessageUpwards " + std::string(method) + " has no receiver", this);
}

std::string GameObject::Path() const {
    std::string path = m_name;
    for (Transform* t = m_transform->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

void GameObject::ThrowMissing(std::string_view typeName) const {
    throw std::runtime_error("object '" + Path() + "' has no " + std::string(typeName));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}
GameObject* GameObject::Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindGameObjectsWithTag(tag);
}

} // namespace engine

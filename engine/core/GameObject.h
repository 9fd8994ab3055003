#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A thing in a scene: a name, a tag, a layer (0..31), its own active flag, a transform and its
// components. Made and owned by the world (World::CreateGameObject, Instantiate, scene loads).
class GameObject final : public Object {
public:
    static constexpr int kLayerCount = 32;

    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer); // outside 0..31 is refused with an error
    // Changes whenever any object's layer changes (for lists of objects by layer).
    static uint64_t layerEpoch() { return s_layerEpoch; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Scene* scene() const;

    // Adds a component of type T. It wakes at once when the object is active in the hierarchy (and
    // no scene load is assembling it), otherwise when the object first becomes active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), &TypeOf<T>());
        return raw;
    }
    // Adds a component by its registered data name; null (and an error) for an unknown name.
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentType* type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (T* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Throws std::runtime_error naming the object and type when missing. For lookups that must
    // succeed.
    template <class T>
    T& RequireComponent(std::string_view typeName) const {
        if (T* t = GetComponent<T>()) return *t;
        ThrowMissing(typeName);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Incremented whenever a component joins or leaves the list (for caches of what it holds).
    uint64_t componentsVersion() const { return m_componentsVersion; }
    // Changes whenever a component joins any object (for caches of what objects can hear).
    static uint64_t componentsAddedEpoch() { return s_componentsAddedEpoch; }

    // Messages by name (see Component::SendMessage).
    void SendMessage(std::string_view method, MessageArg arg = {}, bool requireReceiver = false);
    void BroadcastMessage(std::string_view method, MessageArg arg = {}, bool requireReceiver = false);
    void SendMessageUpwards(std::string_view method, MessageArg arg = {}, bool requireReceiver = false);

    // Path of names from the root, "Root/Child/Leaf".
    std::string Path() const;
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

    // Convenience for the current world.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class SceneLoader;
    friend class Scene;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> c, const ComponentType* type);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    int SendTo(std::string_view method, const MessageArg& arg);
    [[noreturn]] void ThrowMissing(std::string_view typeName) const;
    // The component as a T, or null: what dynamic_cast answers, worked out once per pair of classes
    // (a component whose type record is not its own class's is cast every time).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (!c->m_typeExact) return dynamic_cast<T*>(c);
            const size_t slot = CastSlot<std::remove_cv_t<T>>();
            switch (c->m_type->IsA(slot)) {
            case ComponentType::Kinship::Is: return static_cast<T*>(c);
            case ComponentType::Kinship::IsNot: return nullptr;
            case ComponentType::Kinship::Unknown: break;
            }
            T* t = dynamic_cast<T*>(c);
            c->m_type->NoteIsA(slot, t != nullptr);
            return t;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (T* t = As<T>(c.get())) out.push_back(t);
        for (Transform* child : m_transform->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_tag = "Untagged";
    int m_layer = 0;
    static inline uint64_t s_layerEpoch = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    uint64_t m_componentsVersion = 0;
    static inline uint64_t s_componentsAddedEpoch = 0;
    World* m_world = nullptr;
    uint32_t m_sceneId = 0;
    size_t m_worldIndex = 0; // position in the world's object list
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine

#pragma once
#include <string>
#include <string_view>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

// Base of every behaviour attached to a game object.
//
// Lifecycle, as the world runs it:
//  - Awake: once, when the component is added (inside AddComponent or Instantiate), or for a loaded
//    scene after every object of that scene exists and has its fields. A component on an object
//    inactive in the hierarchy wakes when the object first becomes active.
//  - OnEnable: after Awake, and each time the component or its object becomes enabled and active.
//  - Start: once, before the component's first Update, at the start of the next frame's update
//    phase, and only while it is enabled on an active object.
//  - Update / LateUpdate: every frame while enabled on an active object; only classes that override
//    them are on the update lists. Order: the class's execution order (lower first), then the order
//    in which components were added. A component with nothing to do may put its LateUpdate to sleep
//    (SetLateUpdateAsleep), and its Update likewise (SetUpdateAsleep): it keeps its place in the
//    order and is passed over until it wakes.
//  - OnDisable: when it stops being enabled and active, and before OnDestroy.
//  - OnDestroy: once, when a destroy is flushed at the end of the frame (or for an object that never
//    woke, not at all).
// A component destroyed during a frame still answers until the end of that frame, but later updates
// of that frame skip it. Routines started on a component die with it, and stop when its object is
// deactivated.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application messages.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics triggers (a collider on this object overlapping another).
    virtual void OnTriggerEnter(class Collider* /*other*/) {}
    virtual void OnTriggerExit(class Collider* /*other*/) {}
    virtual void OnTriggerStay(class Collider* /*other*/) {}
    // A class that takes OnTriggerStay but has no use for it at times says so here, and is not told
    // of stays while it returns false (asked at the start of each frame's contact sweep).
    virtual bool HearsTriggerStay() const { return true; }

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const { return m_transform; }
    const std::string& name() const; // the object's name
    const ComponentType& type() const { return *m_type; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and the object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Messages by name, through the class tables of every component on the object (and its
    // children for Broadcast). A message nobody handles is fine unless `requireReceiver` is set,
    // which logs an error.
    void SendMessage(std::string_view method, MessageArg arg = {}, bool requireReceiver = false) const;
    void BroadcastMessage(std::string_view method, MessageArg arg = {}, bool requireReceiver = false) const;
    void SendMessageUpwards(std::string_view method, MessageArg arg = {}, bool requireReceiver = false) const;

    // Calls a message of this component by name after `delay` scaled seconds (and every `repeat`
    // seconds after that).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeat);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Routines: run at once up to their first wait, then resumed once per frame after Update.
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    // Starts a routine method declared in the class table by name.
    RoutineHandle StartCoroutine(std::string_view name, MessageArg arg = {});
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    Handle<Component> handle() { return Handle<Component>(this); }

protected:
    // While asleep, LateUpdate is not called (the component keeps its place in the order, and costs
    // the late-update pass nothing once the pass has set it aside).
    void SetLateUpdateAsleep(bool asleep);
    bool lateUpdateAsleep() const { return m_lateUpdateAsleep; }
    // The same for Update.
    void SetUpdateAsleep(bool asleep);
    bool updateAsleep() const { return m_updateAsleep; }

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    friend class UpdateLists;
    friend class RoutineScheduler;
    // The flags come first, so they share the tail of Object's last line with its destroying flag:
    // what the update passes read of a component sits in one line. Those the passes read lead; the
    // rest are bits of one byte, so that all fit there.
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran without a matching OnDisable
    bool m_updateAsleep = false;
    bool m_lateUpdateAsleep = false;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_onUpdateList : 1 = false;
    // Taken off the update (late-update) list while not live; put back when it goes live.
    bool m_updateDormant : 1 = false;
    bool m_lateUpdateDormant : 1 = false;
    // On the lists' queue of components waiting for their Start.
    bool m_startPending : 1 = false;
    // m_type describes this object's own class, so its answers to lookups by class hold for it.
    bool m_typeExact : 1 = false;
    // A routine was started on it at some time: only then can a stop by host find one of its
    // routines (never cleared, so it may say yes for a host whose routines are over).
    bool m_routinesStarted : 1 = false;
    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr; // its object's, kept for the inline getter
    const ComponentType* m_type = nullptr;
};

namespace detail {

template <class T>
ComponentType MakeType(std::string name) {
    ComponentType t;
    t.name = std::move(name);
    t.key = TypeKey<T>();
    t.cls = &typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    using TriggerHook = void (Component::*)(Collider*);
    t.takesTriggerEnter = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>;
    t.takesTriggerStay = !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>;
    t.takesTriggerExit = !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>;
    if constexpr (DescribedComponent<T>) {
        TypeBuilder b(t);
        T::Describe(b);
    }
    return t;
}

} // namespace detail

template <class C>
TypeBuilder& TypeBuilder::RoutineMethod(std::string name, Routine (C::*method)()) {
    m_type.routines[name] =
        RoutineInfo{name, [method](Component* c, const MessageArg&) { return (static_cast<C*>(c)->*method)(); }};
    return *this;
}

template <class C, class A>
TypeBuilder& TypeBuilder::RoutineMethod(std::string name, Routine (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    m_type.routines[name] = RoutineInfo{name, [method](Component* c, const MessageArg& arg) {
                                            const Arg* v = std::get_if<Arg>(&arg);
                                            return (static_cast<C*>(c)->*method)(v ? *v : Arg{});
                                        }};
    return *this;
}

} // namespace engine

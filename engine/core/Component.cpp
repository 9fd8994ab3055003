/*
 * Forwards a component's requests to its game object and the world. Messages go through the
 * object, while invokes and routines go to the current world. Enabling and sleeping are kept as
 * flags here, and the world is told only when a change concerns it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
    // Static, because the reference returned for a component without an object must outlive the
    // call.
    static const std::string empty;
    return m_gameObject ? m_gameObject->name() : empty;
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Only a woken component on an active object of a world goes live or stops here; otherwise
    // just the flag changes.
    if (m_gameObject && m_gameObject->m_world && m_awoken && m_gameObject->activeInHierarchy())
        m_gameObject->m_world->SetComponentLive(this, enabled);
}

void Component::SetUpdateAsleep(bool asleep) {
    if (m_updateAsleep == asleep) return;
    m_updateAsleep = asleep;
    // Falling asleep only sets the flag. Waking tells the world only when the component was taken
    // off the update list; one still listed needs no notice.
    if (!asleep && m_updateDormant && m_gameObject && m_gameObject->m_world) m_gameObject->m_world->NoteAwake(this);
}

void Component::SetLateUpdateAsleep(bool asleep) {
    if (m_lateUpdateAsleep == asleep) return;
    m_lateUpdateAsleep = asleep;
    if (!asleep && m_lateUpdateDormant && m_gameObject && m_gameObject->m_world) m_gameObject->m_world->NoteAwake(this);
}

void Component::SendMessage(std::string_view method, MessageArg arg, bool requireReceiver) const {
    m_gameObject->SendMessage(method, std::move(arg), requireReceiver);
}
void Component::BroadcastMessage(std::string_view method, MessageArg arg, bool requireReceiver) const {
    m_gameObject->BroadcastMessage(method, std::move(arg), requireReceiver);
}
void Component::SendMessageUpwards(std::string_view method, MessageArg arg, bool requireReceiver) const {
    m_gameObject->SendMessageUpwards(method, std::move(arg), requireReceiver);
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative repeat marks a single call.
    World::Current().AddInvoke(*this, method, delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeat) {
    World::Current().AddInvoke(*this, method, delay, repeat);
}
void Component::CancelInvoke() { World::Current().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view method) { World::Current().CancelInvokes(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return World::Current().IsInvoking(*this, method); }

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view routineName) {
    return World::Current().StartRoutine(*this, std::move(routine), routineName);
}

RoutineHandle Component::StartCoroutine(std::string_view routineName, MessageArg arg) {
    // The name is looked up in the class's routine table; an unknown one logs an error and returns
    // an empty handle, with nothing started.
    const RoutineInfo* info = m_type ? m_type->FindRoutine(routineName) : nullptr;
    if (!info) {
        Log::Error("StartCoroutine: no routine '" + std::string(routineName) + "' on " +
                       (m_type ? m_type->name : std::string("?")),
                   m_gameObject);
        return {};
    }
    // A typed routine takes only its exact argument type and otherwise gets a default value: a
    // float routine started with the int 3 receives 0, whereas a float message would convert it.
    return World::Current().StartRoutine(*this, info->start(this, arg), routineName);
}

void Component::StopCoroutine(const RoutineHandle& handle) { World::Current().StopRoutine(handle); }
void Component::StopCoroutine(std::string_view routineName) { World::Current().StopRoutines(*this, routineName); }
void Component::StopAllCoroutines() { World::Current().StopAllRoutines(*this); }

} // namespace engine

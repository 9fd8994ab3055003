#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// The convention of the plain scene managers, which keep a static `instance` set when they wake:
// when `instance` still names a live manager, the newcomer logs (information level, with its
// object as context) "Warning:  Already an instance of a manager.  Should only be one class "
// followed by its object name; in every case it then takes over. A manager does not clear
// `instance` when destroyed; the handle reads null once the old manager is gone.
class ManagerInstance {
public:
    ManagerInstance() = delete;

    template <class T>
    static void Register(engine::Handle<T>& instance, T* self) {
        T* current = instance.Get();
        if (current && current != self) WarnDuplicate(*self->gameObject());
        instance = self;
    }

private:
    static void WarnDuplicate(const engine::GameObject& newcomer);
};

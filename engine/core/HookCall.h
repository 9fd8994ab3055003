#pragma once
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Runs one lifecycle hook of a component; an exception it throws is logged with the hook, the
// class and the object, and goes no further.
template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + " of " + c->type().name + ": " + e.what(), c->gameObject());
    }
}

} // namespace engine

#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/SingletonBase.h"
#include "foundation/TypeNames.h"

// Base of a component of which exactly one may exist; T is the derived class itself.
//
// The instance is registered when it wakes and reached through `singleton()`, which creates a new
// object named after T with a T on it when none is registered. A later, different instance that
// wakes destroys its own whole object and stays unregistered (silently). Destroying the registered
// instance clears the registration; destroying a duplicate leaves it alone. The base never keeps
// its object across scene loads: a class that must live for the whole run does that itself, so an
// instance made on demand belongs to the scene that was active then.
//
// A derived class that extends Awake calls TSingleton<T>::Awake() first and goes on only when
// `singleton() == this`; one that extends OnDestroy calls the base's too.
template <class T>
class TSingleton : public SingletonBase {
public:
    // The registered instance; when there is none, one is made first (null only when no world
    // exists).
    static T* singleton() {
        if (!ms_Singleton) InstantiateMissingSingleton();
        return ms_Singleton.Get();
    }
    // True when an instance is registered; creates nothing.
    static bool IsSingletonCreated() { return static_cast<bool>(ms_Singleton); }

    // Makes a new empty object named after T (for example "CoroutineManager") with a T on it,
    // which registers itself as it wakes.
    static void InstantiateMissingSingleton() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) {
            engine::Log::Error("TSingleton<" + TypeNames::Short<T>() + ">: no world to make the instance in");
            return;
        }
        engine::GameObject* go = world->CreateGameObject(TypeNames::Short<T>());
        T* created = go->AddComponent<T>();
        // A component added while a scene is being assembled wakes later; it is the instance anyway.
        if (!ms_Singleton) ms_Singleton = created;
    }

    // Writes the text to the log at information level.
    static void Log(std::string_view strLog) { engine::Log::Info(strLog); }

    void Start() override { SingletonStart(); }

    // Registers this component, or destroys its object when another instance is registered.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!ms_Singleton) {
            ms_Singleton = self;
        } else if (ms_Singleton.Get() != self) {
            engine::World::Current().Destroy(gameObject());
        }
    }

    // Hook run when the instance starts; empty here.
    virtual void SingletonStart() {}

    void OnDestroy() override {
        if (ms_Singleton.Get() == static_cast<T*>(this)) ms_Singleton.Reset();
    }

protected:
    inline static engine::Handle<T> ms_Singleton;
};

#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/TypeNames.h"

namespace engine {
class MeshRenderer;
class TextMesh;
} // namespace engine

// Lookups that must succeed: each returns the thing or throws an error whose message names what
// is missing ("Brakuje ..."); and the MD5 digest with its comparison.
class Util {
public:
    Util() = delete;

    // A component or object that must exist is missing.
    class MissingComponentException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The component of type T on the same object as `comp`.
    template <class T>
    static T* GetComponent(const engine::Component& comp) {
        if (T* t = comp.GetComponent<T>()) return t;
        throw MissingComponentException("Brakuje komponentu" + TypeNames::Short<T>() +
                                        " w : " + comp.gameObject()->name());
    }
    // The text mesh / mesh renderer on the same object as `comp`.
    static engine::TextMesh* TextMesh(const engine::Component& comp);
    static engine::MeshRenderer* MeshRenderer(const engine::Component& comp);
    // The child of `tr` by name or slash-separated path of names.
    static engine::Transform* FindChild(const engine::Transform& tr, std::string_view name);
    // The component of type T on that child.
    template <class T>
    static T* FindChildComponent(const engine::Transform& tr, std::string_view name) {
        engine::Transform* child = FindChild(tr, name);
        if (T* t = child->gameObject()->GetComponent<T>()) return t;
        throw MissingComponentException("Brakuje komponentu" + TypeNames::Short<T>() +
                                        " w : " + tr.gameObject()->name() + "." + std::string(name));
    }
    // The active object of that name (general error "Brakuje obiektu: " + name).
    static engine::GameObject* Find(std::string_view name);
    // The component of type T on the active object of that name.
    template <class T>
    static T* FindComponent(std::string_view name) {
        if (T* t = Find(name)->GetComponent<T>()) return t;
        throw MissingComponentException("Brakuje komponentu" + TypeNames::Short<T>() + " w : " + std::string(name));
    }
    // Any active component of type T.
    template <class T>
    static T* FindObjectOfType() {
        if (T* t = engine::World::Current().FindObjectOfType<T>()) return t;
        throw MissingComponentException("Brakuje obiektu o typie " + TypeNames::Short<T>());
    }
    // An active object with that tag.
    static engine::GameObject* FindObjectWithTag(std::string_view tag);

    // True when |a - b| < epsilon.
    static bool Approximately(float a, float b, float epsilon);

    // The MD5 digest (RFC 1321) of the bytes: 16 bytes (empty, logged, if the digest fails).
    static std::vector<uint8_t> GetCRC(const std::vector<uint8_t>& tData);
    // True when both are present, of equal length and equal byte for byte.
    static bool CompareCRC(const std::vector<uint8_t>* tData1, const std::vector<uint8_t>* tData2);
};

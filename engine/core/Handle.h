#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A reference to an object that may outlive it: reads as null once the object is freed, and
// never refers to a later object that took the same slot. Use across frames; within one call a
// plain pointer or reference is fine.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : m_id(other.id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(m_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Live and not marked for destruction.
    bool IsAlive() const {
        T* p = Get();
        return p && !static_cast<const Object*>(p)->IsDestroying();
    }
    ObjectId id() const { return m_id; }
    void Reset() { m_id = ObjectId{}; }

    bool operator==(const Handle& o) const { return m_id == o.m_id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId m_id;
};

} // namespace engine

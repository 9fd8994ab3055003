#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A callable that compares equal to another made from the same target and function, so a
// listener list can find and remove it (the way delegates compare). A callback bound to an
// engine object (a component) notices when that object is freed: IsAlive() turns false and calling
// it does nothing.
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T>
    Callback(T* target, void (T::*method)(Args...)) : m_target(target) {
        static_assert(sizeof(method) <= kKeySize, "member function pointer too large");
        std::memcpy(m_key.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) m_objectId = static_cast<const Object*>(target)->id();
        m_call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }

    Callback(void (*function)(Args...)) {
        std::memcpy(m_key.data(), &function, sizeof(function));
        m_call = function;
    }

    // A lambda or other callable; `identity` (any address) is what it compares by.
    static Callback Bind(const void* identity, std::function<void(Args...)> f) {
        Callback c;
        c.m_target = identity;
        c.m_call = std::move(f);
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(m_call); }
    bool IsAlive() const { return m_objectId.index == 0 || Object::Resolve(m_objectId) != nullptr; }
    const void* target() const { return m_target; }

    void operator()(Args... args) const {
        if (m_call && IsAlive()) m_call(std::forward<Args>(args)...);
    }

    bool operator==(const Callback& o) const { return m_target == o.m_target && m_key == o.m_key; }

private:
    static constexpr size_t kKeySize = 2 * sizeof(void*);
    const void* m_target = nullptr;
    std::array<unsigned char, kKeySize> m_key{};
    ObjectId m_objectId;
    std::function<void(Args...)> m_call;
};

} // namespace engine

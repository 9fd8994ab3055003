#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A callable that compares equal to another made from the same target and function, so a
// listener list can find and remove it (the way delegates compare). A callback bound to an
// engine object (a component) notices when that object is freed: IsAlive() turns false and calling
// it does nothing.
//
// A callback made from a method or a function holds no heap memory: making, copying and calling it
// never allocates (listener lists copy their callbacks freely). Only Bind's callable is kept on the
// heap, shared by the copies.
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T>
    Callback(T* target, void (T::*method)(Args...)) : m_target(target) {
        static_assert(sizeof(method) <= kKeySize, "member function pointer too large");
        static_assert(std::is_trivially_copyable_v<decltype(method)>);
        std::memcpy(m_key.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) m_objectId = static_cast<const Object*>(target)->id();
        m_thunk = &CallMethod<T>;
    }

    Callback(void (*function)(Args...)) {
        std::memcpy(m_key.data(), &function, sizeof(function));
        if (function) m_thunk = &CallFunction;
    }

    // A lambda or other callable; `identity` (any address) is what it compares by.
    static Callback Bind(const void* identity, std::function<void(Args...)> f) {
        Callback c;
        c.m_target = identity;
        if (f) {
            c.m_bound = std::make_shared<const std::function<void(Args...)>>(std::move(f));
            c.m_thunk = &CallBound;
        }
        return c;
    }

    explicit operator bool() const { return m_thunk != nullptr; }
    bool IsAlive() const { return m_objectId.index == 0 || Object::Resolve(m_objectId) != nullptr; }
    const void* target() const { return m_target; }

    void operator()(Args... args) const {
        if (m_thunk && IsAlive()) m_thunk(*this, std::forward<Args>(args)...);
    }

    bool operator==(const Callback& o) const { return m_target == o.m_target && m_key == o.m_key; }

private:
    static constexpr size_t kKeySize = 2 * sizeof(void*);
    using Thunk = void (*)(const Callback&, Args...);

    // Each thunk reads what it needs from the callback before the call, so a listener list that
    // grows (and moves its callbacks) during the call does no harm.
    template <class T>
    static void CallMethod(const Callback& self, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, self.m_key.data(), sizeof(method));
        T* target = static_cast<T*>(const_cast<void*>(self.m_target));
        (target->*method)(std::forward<Args>(args)...);
    }
    static void CallFunction(const Callback& self, Args... args) {
        void (*function)(Args...);
        std::memcpy(&function, self.m_key.data(), sizeof(function));
        function(std::forward<Args>(args)...);
    }
    static void CallBound(const Callback& self, Args... args) {
        const std::shared_ptr<const std::function<void(Args...)>> f = self.m_bound;
        (*f)(std::forward<Args>(args)...);
    }

    const void* m_target = nullptr;
    std::array<unsigned char, kKeySize> m_key{};
    ObjectId m_objectId;
    Thunk m_thunk = nullptr;
    std::shared_ptr<const std::function<void(Args...)>> m_bound;
};

} // namespace engine

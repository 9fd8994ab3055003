#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/MessageArg.h"

namespace engine {

class Component;
class Routine;

// A method callable by name. Methods without an argument accept any argument (it is dropped);
// typed methods need an argument of their type (an int is accepted for a float).
struct MessageInfo {
    std::string name;
    std::function<bool(Component*, const MessageArg&, std::string& error)> call;
};

// A routine method startable by name.
struct RoutineInfo {
    std::string name;
    std::function<Routine(Component*, const MessageArg&)> start;
};

// Everything the engine knows of one component class: its data name, how to make one, its
// execution order, whether it updates, its fields, messages and routines (its own and its bases').
struct ComponentType {
    // What IsA answers: not asked yet, or whether the class is (derives from) the asked class.
    enum class Kinship : signed char { Unknown = 0, Is = 1, IsNot = -1 };

    std::string name;
    const void* key = nullptr;           // unique per C++ class
    const std::type_info* cls = nullptr; // the class `create` makes
    std::function<std::unique_ptr<Component>()> create;
    int executionOrder = 0;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    // The class overrides the trigger contact hooks (the physics tells only those who listen).
    bool takesTriggerEnter = false;
    bool takesTriggerStay = false;
    bool takesTriggerExit = false;
    FieldTable fields;
    std::map<std::string, MessageInfo, std::less<>> messages;
    std::map<std::string, RoutineInfo, std::less<>> routines;
    const MessageInfo* FindMessage(std::string_view n) const;
    const RoutineInfo* FindRoutine(std::string_view n) const;

    // Whether this class is the class numbered `slot` (see CastSlot), as noted by NoteIsA.
    Kinship IsA(size_t slot) const { return slot < m_isA.size() ? m_isA[slot] : Kinship::Unknown; }
    void NoteIsA(size_t slot, bool is) const;

private:
    // Answers of lookups by class (GetComponent<T>), so that each pair of classes is worked out once.
    mutable std::vector<Kinship> m_isA;
};

// A small number per class that components are looked up by, numbering ComponentType's answers.
size_t NextCastSlot();
template <class T>
size_t CastSlot() {
    static const size_t slot = NextCastSlot();
    return slot;
}

// Filled by a component class's `static void Describe(TypeBuilder& b)`, which calls its base's
// Describe first. Member pointers of a base class are accepted.
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    TypeBuilder& ExecutionOrder(int order) {
        m_type.executionOrder = order;
        return *this;
    }
    // A designer-set field: its key in data and its member. The member's initializer in the class
    // is the field's default (a derived class that wants another default sets it in its
    // constructor).
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member) {
        AddField<C, M>(std::move(name), member);
        return *this;
    }

    template <class C>
    TypeBuilder& Message(std::string name, void (C::*method)()) {
        Put(name, [method](Component* c, const MessageArg&, std::string&) {
            (static_cast<C*>(c)->*method)();
            return true;
        });
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Message(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        Put(name, [method](Component* c, const MessageArg& arg, std::string& error) {
            if (const Arg* v = std::get_if<Arg>(&arg)) {
                (static_cast<C*>(c)->*method)(*v);
                return true;
            }
            if constexpr (std::is_same_v<Arg, float>) {
                if (const int* i = std::get_if<int>(&arg)) {
                    (static_cast<C*>(c)->*method)(static_cast<float>(*i));
                    return true;
                }
            }
            error = std::string("argument is ") + MessageArgTypeName(arg);
            return false;
        });
        return *this;
    }

    template <class C>
    TypeBuilder& RoutineMethod(std::string name, Routine (C::*method)());
    template <class C, class A>
    TypeBuilder& RoutineMethod(std::string name, Routine (C::*method)(A));

private:
    template <class C, class M>
    void AddField(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<Component, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.codec = &CodecFor<M>();
        f.address = [member](void* owner) -> void* {
            return &(static_cast<C*>(static_cast<Component*>(owner))->*member);
        };
        f.copy = [member](const void* from, void* to) {
            static_cast<C*>(static_cast<Component*>(to))->*member =
                static_cast<const C*>(static_cast<const Component*>(from))->*member;
        };
        f.refersToObject = detail::kRefersToObject<M>;
        m_type.fields.Add(std::move(f));
    }
    void Put(const std::string& name, std::function<bool(Component*, const MessageArg&, std::string&)> call) {
        m_type.messages[name] = MessageInfo{name, std::move(call)};
    }
    ComponentType& m_type;
};

template <class T>
concept DescribedComponent = requires(TypeBuilder& b) {
    T::Describe(b);
};

// A key unique per class, for lookups by type.
template <class T>
const void* TypeKey() {
    static const char k = 0;
    return &k;
}

namespace detail {
template <class T>
ComponentType MakeType(std::string name);
}

// The type record of class T (made on first use; its data name is set by registration).
template <class T>
ComponentType& TypeOf() {
    static ComponentType type = detail::MakeType<T>(std::string());
    return type;
}

// Component classes known by data name. Each subsystem registers its types from one function
// called by the program and by the tests, so registering a class again under its own name does
// nothing. A name already taken by another class, or a second name for a class, is refused with
// an error naming both; the first registration stays.
class ComponentRegistry {
public:
    // True when `name` now names T.
    template <class T>
    static bool Register(const std::string& name) {
        return Add(name, &TypeOf<T>());
    }
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static bool Add(const std::string& name, ComponentType* type);
};

} // namespace engine

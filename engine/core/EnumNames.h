#pragma once
#include <initializer_list>
#include <span>
#include <vector>

// Enumerations named in data: the name table an enumeration declares so that scenes, templates
// and records may write its enumerators by name.
namespace engine {

// One enumerator's name in data.
struct EnumName {
    const char* name;
    int value;
};

// The names an enumeration E accepts in data: declare `std::span<const EnumName> EnumNames(E)` next
// to E (found by argument lookup). An enumeration without one is read as a number only.
template <class E>
concept NamedEnum = requires(E e) {
    EnumNames(e);
};

namespace detail {

// The rows of an enumerator list written as text ("A, B, C"), paired in order with `values`; kept
// for the rest of the run.
std::span<const EnumName> EnumNameRows(const char* list, std::span<const int> values);

template <class E>
std::span<const EnumName> EnumNameRows(const char* list, std::initializer_list<E> values) {
    std::vector<int> numbers;
    for (E v : values) numbers.push_back(static_cast<int>(v));
    return EnumNameRows(list, std::span<const int>(numbers));
}

} // namespace detail

} // namespace engine

// Declares the name table of enumeration E from its enumerators, listed by name only (every one of
// them): inside the class that declares a nested E, `ENGINE_ENUM_NAMES(friend, E, A, B, C)`; at
// namespace scope, `ENGINE_ENUM_NAMES(inline, E, A, B, C)`. Place it after E's definition.
#define ENGINE_ENUM_NAMES(SPEC, E, ...)                                                          \
    SPEC std::span<const ::engine::EnumName> EnumNames(E) {                                      \
        using enum E;                                                                            \
        static const std::span<const ::engine::EnumName> rows =                                  \
            ::engine::detail::EnumNameRows(#__VA_ARGS__, std::initializer_list<E>{__VA_ARGS__}); \
        return rows;                                                                             \
    }

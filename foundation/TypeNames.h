#pragma once
#include <string>
#include <typeinfo>

// Readable C++ class names, for messages and for objects named after their class.
class TypeNames {
public:
    TypeNames() = delete;

    // The full name, namespaces and enclosing classes included ("OXUtils::UtilText").
    static std::string Full(const std::type_info& type);
    // The name without namespaces and enclosing classes ("UtilText", "PrivateData").
    static std::string Short(const std::type_info& type);

    template <class T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <class T>
    static std::string Short() {
        return Short(typeid(T));
    }
};

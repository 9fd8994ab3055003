/*
 * Turns the compiler's type names into readable ones; Short cuts down the result of Full.
 */
#include "foundation/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace {

// __cxa_demangle allocates with malloc, so its buffer must go to free, not delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

} // namespace

std::string TypeNames::Full(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status));
    // If demangling fails, the raw name is returned.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string TypeNames::Short(const std::type_info& type) {
    std::string full = Full(type);
    // Skip template arguments when looking for the last scope separator.
    size_t end = full.find('<');
    // For "ns::Box<a::B>" the search runs back from the "<", finds the "::" after "ns" and yields
    // "Box<a::B>".
    size_t sep = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return sep == std::string::npos ? full : full.substr(sep + 2);
}

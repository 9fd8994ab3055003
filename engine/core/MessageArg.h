#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// The one argument a message by name may carry: none, a float, an int, a text, a vector, a float
// array or an object.
using MessageArg = std::variant<std::monostate, float, int, std::string, Vector3, std::vector<float>, GameObject*>;

const char* MessageArgTypeName(const MessageArg& arg);

} // namespace engine

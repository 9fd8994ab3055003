/*
 * Names an argument's type by variant index, so `names` follows MessageArg's order.
 */
#include "engine/core/MessageArg.h"

namespace engine {

const char* MessageArgTypeName(const MessageArg& arg) {
    static const char* const names[] = {"none", "float", "int", "text", "vector", "float array", "object"};
    return names[arg.index()];
}

} // namespace engine

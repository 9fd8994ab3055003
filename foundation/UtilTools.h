#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace engine {
class Component;
}

namespace OXUtils {

// Field copying through the class tables, and a range check.
class UtilTools {
public:
    UtilTools() = delete;

    // For each designer-set field of the target's class, copies the value of the source's field of
    // the same name and the same field type; other fields are left alone. A null source or target
    // logs "UtilTools->CopyPublicFields-> val from == null!" (or "val to") and copies nothing.
    // Object references are copied by path and assets by name.
    static void CopyPublicFields(const engine::Component* from, engine::Component* to);
    template <engine::DescribedRecord From, engine::DescribedRecord To>
    static void CopyPublicFields(const From* from, To* to) {
        if (!CheckBoth(from, to)) return;
        CopyFields(engine::RecordBuilder<From>::Table(), from, engine::RecordBuilder<To>::Table(), to);
    }

    // True when the 64-bit value can be narrowed to a 32-bit signed integer without change.
    static bool SecurityValidateLongToInt(int64_t lValue);

private:
    static bool CheckBoth(const void* from, const void* to);
    static void CopyFields(const engine::FieldTable& fromTable, const void* from, const engine::FieldTable& toTable,
                           void* to);
};

} // namespace OXUtils

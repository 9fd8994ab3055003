/*
 * Copies matching fields between two described objects and checks whether a 64-bit value fits 32
 * bits. A copy first rejects null pointers, then walks the target's field table and passes each
 * match through its codec's written form.
 */
#include "foundation/UtilTools.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace OXUtils {

namespace {

// Object references by path in the current world.
class WorldContext final : public engine::FieldContext {
public:
    engine::GameObject* FindObject(const std::string& path) override {
        // Without a current world, a path resolves to null.
        engine::World* world = engine::World::CurrentOrNull();
        return world ? world->Find(path) : nullptr;
    }
};

} // namespace

bool UtilTools::CheckBoth(const void* from, const void* to) {
    // The source is tested first, so two null pointers log one error.
    if (!from) {
        engine::Log::Error("UtilTools->CopyPublicFields-> val from == null!");
        return false;
    }
    if (!to) {
        engine::Log::Error("UtilTools->CopyPublicFields-> val to == null!");
        return false;
    }
    return true;
}

void UtilTools::CopyFields(const engine::FieldTable& fromTable, const void* from, const engine::FieldTable& toTable,
                           void* to) {
    WorldContext context;
    void* source = const_cast<void*>(from);
    for (const engine::FieldInfo& target : toTable.fields()) {
        const engine::FieldInfo* field = fromTable.Find(target.name);
        // Both sides must use the same codec object, so that the target can read what the source
        // wrote.
        if (!field || field->codec != target.codec) continue;
        std::string error;
        // A field that fails to read is logged and the loop goes on, so a copy can be partial.
        if (!target.codec->Read(field->codec->Write(field->address(source)), target.address(to), &context, error))
            engine::Log::Warning("UtilTools->CopyPublicFields-> " + target.name + ": " + error);
    }
}

void UtilTools::CopyPublicFields(const engine::Component* from, engine::Component* to) {
    if (!CheckBoth(from, to)) return;
    const engine::Component* source = from;
    engine::Component* target = to;
    CopyFields(from->type().fields, static_cast<const void*>(source), to->type().fields, static_cast<void*>(target));
}

bool UtilTools::SecurityValidateLongToInt(int64_t lValue) {
    // Both limits are included: 2147483647 passes and 2147483648 does not.
    return lValue >= std::numeric_limits<int32_t>::min() && lValue <= std::numeric_limits<int32_t>::max();
}

} // namespace OXUtils

/*
 * Maps data names to component type records and answers lookups on a record. The map holds plain
 * pointers, which stay valid because TypeOf keeps each record as a static. Refused registrations
 * leave the map unchanged.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, ComponentType*, std::less<>>& Types() {
    // Built on first use, so registration works even during static initialization.
    static std::map<std::string, ComponentType*, std::less<>> types;
    return types;
}
} // namespace

const MessageInfo* ComponentType::FindMessage(std::string_view n) const {
    auto it = messages.find(n);
    return it == messages.end() ? nullptr : &it->second;
}

void ComponentType::NoteIsA(size_t slot, bool is) const {
    // Slots are numbered across all classes, so the table may grow past unasked ones: noting slot
    // 5 in an empty table makes six entries, with 0 to 4 left Unknown.
    if (slot >= m_isA.size()) m_isA.resize(slot + 1, Kinship::Unknown);
    m_isA[slot] = is ? Kinship::Is : Kinship::IsNot;
}

size_t NextCastSlot() {
    static size_t next = 0;
    return next++;
}

const RoutineInfo* ComponentType::FindRoutine(std::string_view n) const {
    auto it = routines.find(n);
    return it == routines.end() ? nullptr : &it->second;
}

bool ComponentRegistry::Add(const std::string& name, ComponentType* type) {
    auto it = Types().find(name);
    if (it != Types().end()) {
        // Each class has one record, so an equal pointer means the same class.
        if (it->second == type) return true;
        Log::Error("component type '" + name + "' is registered twice: the second class is refused");
        return false;
    }
    if (!type->name.empty() && type->name != name) {
        Log::Error("component type '" + name + "' is refused: its class is already registered as '" + type->name + "'");
        return false;
    }
    type->name = name;
    Types().emplace(name, type);
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, t] : Types()) out.push_back(n);
    return out;
}

} // namespace engine

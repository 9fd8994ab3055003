#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

namespace {

// The slot table's bookkeeping (the slots themselves are Object::s_slots).
struct SlotTable {
    std::vector<uint32_t> free;
    size_t live = 0;
    int64_t nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (s_slots.empty()) s_slots.emplace_back();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.emplace_back();
    }
    Slot& s = s_slots[index];
    s.object = this;
    ++s.generation;
    m_id = ObjectId{index, s.generation};
    m_instanceId = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = s_slots[m_id.index];
    s.object = nullptr;
    // Retire a slot whose generation would wrap rather than let an old id match again.
    if (s.generation != UINT32_MAX) t.free.push_back(m_id.index);
    --t.live;
}

void Object::Renew() {
    SlotTable& t = Table();
    Slot& s = s_slots[m_id.index];
    if (s.generation == UINT32_MAX) {
        // The slot's generations are used up: retire it, as a freed object's would be.
        s.object = nullptr;
        const uint32_t index = static_cast<uint32_t>(s_slots.size());
        s_slots.emplace_back();
        m_id.index = index;
    }
    Slot& now = s_slots[m_id.index];
    now.object = this;
    ++now.generation;
    m_id.generation = now.generation;
    m_instanceId = t.nextInstanceId++;
}

size_t Object::LiveCount() { return Table().live; }

void Object::ReuseLowestSlotsFirst() {
    // Slots are taken from the back.
    std::vector<uint32_t>& freed = Table().free;
    std::sort(freed.begin(), freed.end(), std::greater<>());
}

} // namespace engine

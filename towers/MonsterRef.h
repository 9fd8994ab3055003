#pragma once
#include "engine/core/Handle.h"
#include "monsters/Monster.h"

// A monster held across logic ticks (a projectile's target, a tesla bolt's victim). It reads null
// once the monster's object is gone (a boss removed after its death) and once the monster pool has
// handed the object out again as another monster, so a later monster on the same object is never
// taken for the one that was held. A monster that has died but not yet been reused still reads as
// itself: its hits return false.
class MonsterRef {
public:
    MonsterRef() = default;
    MonsterRef(Monster* monster) : m_Monster(monster), m_pHeld(monster), m_nLife(monster ? monster->Life() : 0u) {}

    Monster* Get() const {
        Monster* m = m_Monster.Get();
        return m && m->Life() == m_nLife ? m : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether this holds that live monster (Get() == monster), told by its id and life alone.
    bool Holds(const Monster* monster) const {
        return monster && m_pHeld == monster && m_Monster.id() == monster->id() && monster->Life() == m_nLife;
    }
    void Reset() {
        m_Monster.Reset();
        m_pHeld = nullptr;
    }

private:
    engine::Handle<Monster> m_Monster;
    // Only compared, never followed: the handle says whether it still stands.
    const Monster* m_pHeld = nullptr;
    unsigned m_nLife = 0;
};

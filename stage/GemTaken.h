#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "stage/Gem.h"

class GemsPool;
class Monster;

// One gem a monster carries (an entry of the monster's list of carried gems): ties the gem to its
// carrier and to the ring it came from. Making one hangs the gem on the monster and starts its
// flight to it.
class GemTaken {
public:
    // An empty record, filled by Load.
    GemTaken() = default;
    // The monster takes the gem: the gem becomes the monster's child, its state at this moment is
    // kept in m_ePrevGameState, and it homes onto the monster (Gem::EvMonsterCatch). A gem object
    // without a Gem (on it or its children) is recorded without a flight, with an error logged.
    GemTaken(Monster* coMonster, engine::GameObject* gem, GemsPool* pool);
    // The same, with the ring found on the pool object or its children.
    GemTaken(Monster* coMonster, engine::GameObject* gem, engine::GameObject* pool);

    // Stores the ring's object name under the monster's key + "GemTaken" + index + "PoolName".
    void Save(const std::string& strMonsterName, int index) const;
    // Reads and deletes that key, takes a gem out of the named ring and puts it on the monster at
    // once. False, with an error logged and the record left empty, when the key, the ring object,
    // its ring or a gem in it is missing.
    bool Load(Monster* coMonster, const std::string& strMonsterName, int index);
    static std::string PoolNameKey(const std::string& strMonsterName, int index);

    engine::GameObject* GOGemTaken() const { return m_GOGemTaken.Get(); }
    Gem* COGemTaken() const { return m_COGemTaken.Get(); }
    engine::GameObject* GOPool() const { return m_GOPool.Get(); }
    GemsPool* COPool() const;
    Monster* COParent() const;

    engine::Handle<engine::GameObject> m_GOGemTaken;
    engine::Handle<Gem> m_COGemTaken;
    engine::Handle<engine::GameObject> m_GOPool;
    engine::Handle<GemsPool> m_COPool;
    engine::Handle<Monster> m_COParent;
    Gem::EGemState m_ePrevGameState = Gem::IN_THE_POOL;

private:
    void Init(Monster* coMonster, engine::GameObject* gem, GemsPool* pool, engine::GameObject* goPool);
};

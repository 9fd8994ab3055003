/*
 * Binds one gem to the monster that carries it, and remembers the ring it came from so the tie can
 * be stored and restored. Both constructors end in Init, which attaches a gem the caller already
 * holds; Load instead finds the ring by its stored object name and takes a gem out of it. Save and
 * Load share PoolNameKey, so both must be given the same monster name and index.
 */
#include "stage/GemTaken.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/HelperClass.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/Monster.h"
#include "stage/GemsPool.h"

GemTaken::GemTaken(Monster* coMonster, engine::GameObject* gem, GemsPool* pool) {
    Init(coMonster, gem, pool, pool ? pool->gameObject() : nullptr);
}

GemTaken::GemTaken(Monster* coMonster, engine::GameObject* gem, engine::GameObject* pool) {
    // A pool object without a ring still goes to Init as m_GOPool; only m_COPool stays empty.
    GemsPool* ring = nullptr;
    if (pool) {
        ring = pool->GetComponent<GemsPool>();
        if (!ring) ring = pool->GetComponentInChildren<GemsPool>();
    }
    Init(coMonster, gem, ring, pool);
}

void GemTaken::Init(Monster* coMonster, engine::GameObject* gem, GemsPool* pool, engine::GameObject* goPool) {
    m_GOGemTaken = gem;
    m_COParent = coMonster;
    m_COPool = pool;
    m_GOPool = goPool;
    if (!gem) return;
    Gem* coGem = gem->GetComponent<Gem>();
    if (!coGem) coGem = gem->GetComponentInChildren<Gem>();
    m_COGemTaken = coGem;
    if (coMonster) gem->transform()->SetParent(coMonster->transform(), true);
    if (!coGem) {
        engine::Log::Error("GemTaken: \"" + gem->name() + "\" has no Gem; it rides without flying to its monster", gem);
        return;
    }
    // Read before EvMonsterCatch, so that the state kept is the one from before the catch.
    m_ePrevGameState = coGem->GemState();
    coGem->EvMonsterCatch(coMonster);
}

GemsPool* GemTaken::COPool() const { return m_COPool.Get(); }
Monster* GemTaken::COParent() const { return m_COParent.Get(); }

std::string GemTaken::PoolNameKey(const std::string& strMonsterName, int index) {
    // For the name "Orc" and index 0 the key is "OrcGemTaken0PoolName".
    return strMonsterName + "GemTaken" + std::to_string(index) + "PoolName";
}

void GemTaken::Save(const std::string& strMonsterName, int index) const {
    // With the pool object gone an empty name is stored, which Load rejects as naming no ring.
    const engine::GameObject* pool = m_GOPool.Get();
    HelperClass::SaveStrToPrefs(pool ? pool->name() : std::string(), PoolNameKey(strMonsterName, index));
}

bool GemTaken::Load(Monster* coMonster, const std::string& strMonsterName, int index) {
    const std::string key = PoolNameKey(strMonsterName, index);
    const std::string poolName = HelperClass::LoadStrFromPrefs(key);
    engine::GameObject* goPool = poolName.empty() ? nullptr : engine::World::Current().Find(poolName);
    GemsPool* pool = nullptr;
    if (goPool) {
        pool = goPool->GetComponent<GemsPool>();
        if (!pool) pool = goPool->GetComponentInChildren<GemsPool>();
    }
    if (!pool) {
        engine::Log::Error("GemTaken: the carried gem under \"" + key + "\" names no gem ring (\"" + poolName +
                           "\"); the monster carries no gem");
        return false;
    }
    engine::GameObject* gem = pool->TakeGem();
    Gem* coGem = gem ? gem->GetComponent<Gem>() : nullptr;
    if (!coGem) {
        engine::Log::Error("GemTaken: the ring \"" + poolName + "\" has no gem for \"" + key +
                           "\"; the monster carries no gem");
        return false;
    }
    // Members are filled only after every check has passed, which is what leaves the record empty
    // on failure.
    m_GOGemTaken = gem;
    m_COGemTaken = coGem;
    m_GOPool = goPool;
    m_COPool = pool;
    m_COParent = coMonster;
    m_ePrevGameState = coGem->GemState();
    coGem->SetOnMonster(coMonster);
    if (coMonster) gem->transform()->SetParent(coMonster->transform(), true);
    coGem->EvMonsterCatch(coMonster);
    return true;
}

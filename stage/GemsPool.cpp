/*
 * Keeps a fixed set of slots, each holding a gem or nothing, and moves gems between them, the
 * monsters and the dropped-gem holder. Awake makes the holders and the slots, Start fills them and
 * only then subscribes LogicUpdate, which on each unpaused step first lets monsters near the ring
 * take gems and then advances the bobbing. m_nCurrGemsNum is kept beside the slots rather than
 * derived from them, so code that fills or empties a slot must change both. Restart refills the
 * ring, while SaveGame and Load carry the dropped gems and the count over a snapshot.
 */
#include "stage/GemsPool.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "foundation/HelperClass.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "stage/GameStatus.h"
#include "stage/Gem.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
// A boss takes gems only within this share of the ring's reach.
constexpr float kBossReachShare = 0.5f;
// The ring lies flattened: its radius along z is this share of the one along x.
constexpr float kEllipseZShare = 0.5f;

constexpr const char* kNumOfFreeGemsKey = ProgressKeys::kNumOfFreeGems;
constexpr const char* kTotActiveGemsKey = ProgressKeys::kTotActiveGems;

// The two overloads let the loops in UpdateTaking read m_COObj whether it is a raw pointer or a
// handle; the one not needed would otherwise raise an unused warning.
[[maybe_unused]] Monster* AsMonster(Monster* m) { return m; }
[[maybe_unused]] Monster* AsMonster(const engine::Handle<Monster>& h) { return h.Get(); }

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void GemsPool::PoolSlot::SetGOGem(engine::GameObject* go) {
    m_GOGem = go;
    m_COGem = go ? go->GetComponent<Gem>() : nullptr;
}

Gem* GemsPool::PoolSlot::COGem() const { return m_COGem.Get(); }

void GemsPool::Describe(engine::TypeBuilder& b) {
    b.Field("PoolGem", &GemsPool::PoolGem);
    b.Field("GemsNum", &GemsPool::GemsNum);
    b.Field("PoolRadius", &GemsPool::PoolRadius);
    b.Field("MaxAmplitudeFlow", &GemsPool::MaxAmplitudeFlow);
    b.Field("TimeFlow", &GemsPool::TimeFlow);
    b.Field("TextFlowAmplitude", &GemsPool::TextFlowAmplitude);
    b.Field("BSRadius", &GemsPool::BSRadius);
    b.Field("_SfxGemsTaken", &GemsPool::_SfxGemsTaken);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GemsPool::Awake() {
    // Radians per second: a TimeFlow of 2 gives pi, one full swing every 2 seconds. Zero or a
    // negative TimeFlow stops the bobbing instead of dividing by zero.
    m_fFlowSpeed = TimeFlow > 0.0f ? kTwoPi / TimeFlow : 0.0f;
    engine::World& world = engine::World::Current();
    engine::GameObject* slave = world.CreateGameObject(kSlaveGemsName, transform());
    slave->transform()->SetLocalPosition(engine::Vector3::Zero());
    m_GOSlaveGems = slave;
    engine::GameObject* freeGems = world.CreateGameObject(kFreeGemsName, transform());
    freeGems->transform()->SetLocalPosition(engine::Vector3::Zero());
    m_GOFreeGems = freeGems;
    MakeSlots();
}

// Throws away whatever the slots held. The count is set to full before a gem exists, so it is
// right only once Start has filled the slots and counted them again.
void GemsPool::MakeSlots() {
    if (GemsNum < 0) {
        engine::Log::Error("GemsPool: GemsNum is " + std::to_string(GemsNum) + "; the ring holds no gems",
                           gameObject());
        GemsNum = 0;
    }
    m_nCurrGemsNum = GemsNum;
    m_tPoolSlots.assign(static_cast<size_t>(GemsNum), PoolSlot{});
}

void GemsPool::Start() {
    // A ring set up in code after it woke may have another size by now.
    if (static_cast<int>(m_tPoolSlots.size()) != GemsNum) MakeSlots();
    const engine::Vector3 p = transform()->position();
    const int n = static_cast<int>(m_tPoolSlots.size());
    for (int i = 0; i < n; ++i) {
        // With 10 slots and PoolRadius 1, slot 1 lies at 36 degrees: x is 0.81 and z 0.29 (half of
        // 0.59) from the centre.
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
        engine::Vector3 pos(p.x + PoolRadius * std::cos(a), 0.0f, p.z + kEllipseZShare * PoolRadius * std::sin(a));
        StageHeight::CalcPosY(pos);
        PoolSlot& slot = m_tPoolSlots[static_cast<size_t>(i)];
        slot.m_vPosition = pos;
        slot.m_Flow.m_fBasicZ = pos.z;
        // The starting phase equals the slot's angle, so the bobbing runs round the ring as a
        // wave: of 10 slots, slot 5 starts at pi and moves opposite to slot 0.
        slot.m_Flow.m_fOffset = static_cast<float>(i) * (360.0f / static_cast<float>(n)) * engine::Mathf::Deg2Rad;
        engine::GameObject* gem = MakeGem(i);
        slot.SetGOGem(gem);
        if (gem) slot.m_Flow.m_fBasicZ = gem->transform()->position().z;
    }
    // Without a template the ring holds only the gems it could make.
    m_nCurrGemsNum = 0;
    for (const PoolSlot& slot : m_tPoolSlots)
        if (slot.GOGem()) ++m_nCurrGemsNum;
    // Slot 0 stands for all gems here; if it is empty, the scale stays at one.
    if (!m_tPoolSlots.empty())
        if (const engine::GameObject* first = m_tPoolSlots.front().GOGem())
            m_vBasicScale = first->transform()->localScale();

    const GameStatus* status = GameStatus::instance.Get();
    m_nCurrentMoney = status ? engine::Mathf::TruncToInt(status->CurrentMoney()) : 0;
    if (engine::TextMesh* text = GetComponentInChildren<engine::TextMesh>()) {
        m_COTextNumWaves = text;
        text->material()->SetRenderQueue(kMoneyRenderQueue);
        m_vTextPos = text->transform()->position();
        m_pTextFlowData.m_fBasicZ = m_vTextPos.z;
        text->SetText(std::to_string(status ? engine::Mathf::TruncToInt(status->DestMoney()) : 0));
    }
    if (const engine::Transform* fx = transform()->Find(kFxEndGameName))
        for (engine::ParticleSystem* ps : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            m_COFxEndGame.emplace_back(ps);
    if (const engine::Transform* fx = transform()->Find(kFxEndGamePerfectName))
        for (engine::ParticleSystem* ps : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            m_COFxEndGamePerfect.emplace_back(ps);
    EnableFxEndGame(false);
    EnableFxEndGamePerfect(false);

    m_bStartFinished = true;
    // Subscribing comes last, so that no logic step sees half-filled slots. m_bSubscribed lets
    // OnDestroy skip a ring that was destroyed before its Start.
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &GemsPool::LogicUpdate);
    m_bSubscribed = true;
}

void GemsPool::OnDestroy() {
    if (!m_bSubscribed) return;
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &GemsPool::LogicUpdate);
    m_bSubscribed = false;
}

// Returns the gem without storing it: the caller must pass it to SetGOGem and count it. A template
// without a Gem still yields an object, with an error logged.
engine::GameObject* GemsPool::MakeGem(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_tPoolSlots.size())) return nullptr;
    if (!PoolGem) {
        if (!m_bReportedNoTemplate)
            engine::Log::Error("GemsPool: no gem template (PoolGem); the ring makes no gems", gameObject());
        m_bReportedNoTemplate = true;
        return nullptr;
    }
    engine::GameObject* holder = m_GOSlaveGems.Get();
    engine::GameObject* go =
        engine::World::Current().Instantiate(PoolGem->name(), holder ? holder->transform() : nullptr);
    if (!go) return nullptr;
    const engine::Vector3 pos = m_tPoolSlots[static_cast<size_t>(slot)].m_vPosition;
    go->transform()->SetPosition(pos);
    if (Gem* gem = go->GetComponent<Gem>()) {
        gem->SetCOGemsPool(this);
        gem->SetPoolIndex(slot);
        gem->SetPoolPos(pos);
    } else {
        engine::Log::Error("GemsPool: the gem template \"" + PoolGem->name() + "\" has no Gem", gameObject());
    }
    return go;
}

// ---------------------------------------------------------------------------------------------
// Slots

int GemsPool::GetActiveSlot() const {
    for (size_t i = 0; i < m_tPoolSlots.size(); ++i)
        if (m_tPoolSlots[i].GOGem()) return static_cast<int>(i);
    return -1;
}

int GemsPool::GetFreeSlot() const {
    for (size_t i = 0; i < m_tPoolSlots.size(); ++i)
        if (!m_tPoolSlots[i].GOGem()) return static_cast<int>(i);
    return -1;
}

void GemsPool::PlayTakenSound() {
    // The sound index is the number of gems already gone, so this must run before the count is
    // lowered: with 10 of 10 left it is 0, with 9 left it is 1.
    const int index = GemsNum - m_nCurrGemsNum;
    engine::AudioSource* source = nullptr;
    if (index >= 0 && index < static_cast<int>(_SfxGemsTaken.size()))
        source = _SfxGemsTaken[static_cast<size_t>(index)].Get();
    if (source) {
        source->Play();
        return;
    }
    if (!m_bReportedShortSfx)
        engine::Log::Error("GemsPool: no gem-taken sound for gem " + std::to_string(index) + " (_SfxGemsTaken holds " +
                               std::to_string(_SfxGemsTaken.size()) + " entries); the sound is skipped",
                           gameObject());
    m_bReportedShortSfx = true;
}

engine::GameObject* GemsPool::TakeGem() {
    if (m_nCurrGemsNum <= 0) return nullptr;
    const int slot = GetActiveSlot();
    if (slot < 0) return nullptr;
    PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
    engine::GameObject* go = s.GOGem();
    PlayTakenSound();
    --m_nCurrGemsNum;
    s.SetGOGem(nullptr);
    return go;
}

bool GemsPool::TakeGem(Monster* monster) {
    if (!monster || m_nCurrGemsNum <= 0) return false;
    const int slot = GetActiveSlot();
    if (slot < 0) return false;
    PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
    // A refusal leaves the slot and the count as they were, so the gem can be offered again.
    if (!monster->TakeGem(s.GOGem(), this)) return false;
    s.SetGOGem(nullptr);
    --m_nCurrGemsNum;
    return true;
}

void GemsPool::AddGem(engine::GameObject* go_gem) {
    if (m_nCurrGemsNum >= GemsNum) return;

    if (!go_gem) {
        const int slot = GetFreeSlot();
        if (slot < 0) return;
        if (engine::GameObject* made = MakeGem(slot)) {
            m_tPoolSlots[static_cast<size_t>(slot)].SetGOGem(made);
            ++m_nCurrGemsNum;
        }
        return;
    }

    Gem* gem = go_gem->GetComponent<Gem>();
    if (!gem) {
        engine::Log::Error("GemsPool: \"" + go_gem->name() + "\" has no Gem and cannot join the ring", gameObject());
        return;
    }
    int slot = gem->PoolIndex();
    const bool ownSlotValid = slot >= 0 && slot < static_cast<int>(m_tPoolSlots.size());
    if (ownSlotValid && m_tPoolSlots[static_cast<size_t>(slot)].GOGem() == go_gem) return; // already in

    // Counted before its slot is settled; the branch below takes the count back when no slot is
    // free.
    ++m_nCurrGemsNum;
    gem->SetGemState(Gem::IN_THE_POOL);
    if (engine::GameObject* holder = m_GOSlaveGems.Get()) go_gem->transform()->SetParent(holder->transform(), true);
    if (engine::Collider* c = go_gem->GetComponent<engine::Collider>()) engine::World::Current().Destroy(c);

    // A gem normally goes back to the slot in its PoolIndex. When that index is out of range or
    // another gem lies there, the gem is moved to the lowest free slot, and its index and position
    // are rewritten so that it belongs there from now on.
    if (!ownSlotValid || m_tPoolSlots[static_cast<size_t>(slot)].GOGem()) {
        engine::Log::Error("lepiej to sprawdzic, nie powinien tu wejsc", gameObject());
        slot = GetFreeSlot();
        if (slot < 0) {
            --m_nCurrGemsNum;
            return;
        }
        gem->SetPoolIndex(slot);
        gem->SetPoolPos(m_tPoolSlots[static_cast<size_t>(slot)].m_vPosition);
    }
    PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
    go_gem->transform()->SetPosition(s.m_vPosition);
    s.SetGOGem(go_gem);
}

void GemsPool::onMonsterDropGem(engine::GameObject* go_gem, Gem* coGem) {
    if (!go_gem) return;
    if (engine::GameObject* holder = m_GOFreeGems.Get()) go_gem->transform()->SetParent(holder->transform(), true);
    // Set after the change of parent, so it replaces whatever local scale the gem had on its
    // carrier.
    go_gem->transform()->SetLocalScale(m_vBasicScale);
    if (!coGem) coGem = go_gem->GetComponent<Gem>();
    if (coGem) coGem->SetGemState(Gem::FREE);
}

// ---------------------------------------------------------------------------------------------
// Logic step

float GemsPool::AdvancePhase(float phase, float step) {
    // One subtraction is enough only while a step stays below a full turn: 6.2 + 0.2 gives 6.4,
    // which wraps to about 0.12. With a TimeFlow of 2 that means a dt below 2 seconds.
    phase += step;
    if (phase > kTwoPi) phase -= kTwoPi;
    return phase;
}

void GemsPool::LogicUpdate() {
    const Level* level = Level::instance.Get();
    if (level && level->StageState() == Level::PAUSE) return;
    // Taking comes before the flow, so a gem taken in this step gets no more ring positions.
    UpdateTaking();
    UpdateFlow(LogicManager::deltaTime());
}

void GemsPool::UpdateTaking() {
    MonsterManager* manager = MonsterManager::instance.Get();
    if (!manager) return;
    const engine::Vector3 p = transform()->position();
    std::vector<MonsterManager::CMonsterDistPair>& found = m_vFoundMonsters;
    if (m_nCurrGemsNum <= 0) {
        manager->GetMonstersInRangeNotPaseedHealthpool(found, p, BSRadius);
        for (const auto& pair : found)
            if (Monster* m = AsMonster(pair.m_COObj)) m->SetHasPassedPool(true);
        return;
    }
    manager->GetMonstersInRange(found, p, BSRadius);
    // Each monster takes at most one gem per step, and the count falls inside the loop: with 2
    // gems and 3 willing monsters in range, the first two take one and the third is only marked as
    // passed.
    for (const auto& pair : found) {
        Monster* monster = AsMonster(pair.m_COObj);
        if (!monster) continue;
        if (m_nCurrGemsNum > 0) {
            const int slot = GetActiveSlot();
            // The query already covers ordinary monsters; a boss must come closer, within 0.25 for
            // a BSRadius of 0.5.
            const bool inReach =
                !monster->IsBoss() || HorizontalDistance(monster->Position(), p) < kBossReachShare * BSRadius;
            if (slot >= 0 && inReach) {
                PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
                if (monster->TakeGem(s.GOGem(), this)) {
                    s.SetGOGem(nullptr);
                    PlayTakenSound();
                    --m_nCurrGemsNum;
                }
            }
        }
        // Marked whether or not a gem was taken, including a boss that is still outside its
        // shorter reach.
        monster->SetHasPassedPool(true);
    }
}

void GemsPool::UpdateFlow(float dt) {
    if (engine::TextMesh* text = m_COTextNumWaves.Get()) {
        if (const GameStatus* status = GameStatus::instance.Get()) {
            const int money = engine::Mathf::TruncToInt(status->DestMoney());
            // The text is rebuilt only when the whole amount changes, not on every step.
            if (money != m_nCurrentMoney) SetMoneyText(money);
        }
        m_pTextFlowData.m_fOffset = AdvancePhase(m_pTextFlowData.m_fOffset, m_fFlowSpeed * dt);
        text->transform()->SetPosition(
            engine::Vector3(m_vTextPos.x, m_vTextPos.y,
                            m_pTextFlowData.m_fBasicZ + TextFlowAmplitude * std::sin(m_pTextFlowData.m_fOffset)));
    }
    // Empty slots keep their phase running too, so a gem that comes back joins the wave in step.
    // The position goes to the gem as its pool position; its transform is not touched here.
    for (PoolSlot& slot : m_tPoolSlots) {
        slot.m_Flow.m_fOffset = AdvancePhase(slot.m_Flow.m_fOffset, m_fFlowSpeed * dt);
        if (Gem* gem = slot.COGem())
            gem->SetPoolPos(
                engine::Vector3(slot.m_vPosition.x, slot.m_vPosition.y,
                                slot.m_Flow.m_fBasicZ + MaxAmplitudeFlow * std::sin(slot.m_Flow.m_fOffset)));
    }
}

void GemsPool::SetMoneyText(int money) {
    m_nCurrentMoney = money;
    if (engine::TextMesh* text = m_COTextNumWaves.Get()) text->SetText(std::to_string(money));
}

// ---------------------------------------------------------------------------------------------
// Stage

void GemsPool::Restart() {
    if (engine::GameObject* freeGems = m_GOFreeGems.Get()) {
        // AddGem moves each gem to another parent, which would change the child list during the
        // walk, so the gems are copied out first. They return before new gems are made; the other
        // way round, new gems would take their slots.
        std::vector<engine::GameObject*> dropped;
        const auto& children = freeGems->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) dropped.push_back((*it)->gameObject());
        for (engine::GameObject* go : dropped) AddGem(go);
    }
    // Bounded: each round either makes a gem or cannot (no template, no free slot).
    for (int guard = 0; m_nCurrGemsNum < GemsNum && guard < GemsNum; ++guard) {
        const int before = m_nCurrGemsNum;
        AddGem(nullptr);
        if (m_nCurrGemsNum == before) break;
    }
    EnableFxEndGame(false);
    EnableFxEndGamePerfect(false);
}

void GemsPool::EvEndGame() {
    // Lives decide the effect: with an initLife of 10, 10 lives give the perfect one, 1 to 9 the
    // ordinary one and 0 neither. A missing GameStatus counts as 0 lives.
    const GameStatus* status = GameStatus::instance.Get();
    const Level* level = Level::instance.Get();
    const int lives = status ? status->CurrentLife() : 0;
    const int initLife = level ? level->initLife : Level::kDefaultInitLife;
    if (lives <= 0) {
        EnableFxEndGame(false);
        EnableFxEndGamePerfect(false);
    } else if (lives == initLife) {
        EnableFxEndGame(false);
        EnableFxEndGamePerfect(true);
    } else {
        EnableFxEndGame(true);
        EnableFxEndGamePerfect(false);
    }
}

namespace {
void EnableEmitters(const std::vector<engine::Handle<engine::ParticleSystem>>& emitters, bool bEnable) {
    for (const auto& h : emitters) {
        engine::ParticleSystem* ps = h.Get();
        if (!ps) continue;
        // Switching off only ends the emission and does not stop the system; switching on also
        // starts a system that is not playing.
        ps->SetEmissionEnabled(bEnable);
        if (bEnable && !ps->isPlaying()) ps->Play();
    }
}
} // namespace

void GemsPool::EnableFxEndGame(bool bEnable) { EnableEmitters(m_COFxEndGame, bEnable); }

void GemsPool::EnableFxEndGamePerfect(bool bEnable) { EnableEmitters(m_COFxEndGamePerfect, bEnable); }

// ---------------------------------------------------------------------------------------------
// Snapshot

std::string GemsPool::FreeGemKey(int i) const {
    // Under a parent named "Level", gem 0 gets "LevelGemFree0", and SaveGame and Load add "Pos".
    const engine::Transform* parent = transform()->parent();
    const std::string owner = parent ? parent->gameObject()->name() : std::string();
    return owner + "GemFree" + std::to_string(i);
}

void GemsPool::SaveGame() const {
    const engine::GameObject* freeGems = m_GOFreeGems.Get();
    const int n = freeGems ? freeGems->transform()->childCount() : 0;
    // Only gems under the free holder and gems in the ring are counted here; a carried gem has
    // GemTaken::Save.
    PlayerPrefsWrapper::SetIntSecure(kNumOfFreeGemsKey, n);
    PlayerPrefsWrapper::SetIntSecure(kTotActiveGemsKey, m_nCurrGemsNum);
    for (int i = 0; i < n; ++i)
        HelperClass::SaveVectorToPrefs(freeGems->transform()->GetChild(i)->position(), FreeGemKey(i) + "Pos");
}

// Works by taking gems away from a filled ring, so it must come after Start, and only when a
// snapshot exists: missing keys read as 0 and would empty the ring. For 10 gems with 2 stored as
// free and 5 in the ring, two are laid out, which leaves 8, and three are destroyed.
void GemsPool::Load() {
    int numFree = PlayerPrefsWrapper::GetIntSecure(kNumOfFreeGemsKey, 0);
    // The keys are deleted as soon as they are read, so the counts are restored once at most.
    PlayerPrefsWrapper::DeleteKeySecure(kNumOfFreeGemsKey);
    int total = PlayerPrefsWrapper::GetIntSecure(kTotActiveGemsKey, 0);
    PlayerPrefsWrapper::DeleteKeySecure(kTotActiveGemsKey);
    if (numFree < 0 || numFree > GemsNum || total < 0 || total > GemsNum) {
        engine::Log::Error("GemsPool: the stored gem counts (\"" + std::string(kNumOfFreeGemsKey) + "\" " +
                               std::to_string(numFree) + ", \"" + kTotActiveGemsKey + "\" " + std::to_string(total) +
                               ") do not fit a ring of " + std::to_string(GemsNum) + "; the ring stays full",
                           gameObject());
        return;
    }
    for (int i = 0; i < numFree; ++i) {
        engine::Vector3 pos;
        HelperClass::LoadVectorFromPrefs(pos, FreeGemKey(i) + "Pos", true);
        const int slot = GetActiveSlot();
        if (slot < 0) break;
        PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
        engine::GameObject* go = s.GOGem();
        Gem* gem = s.COGem();
        --m_nCurrGemsNum;
        s.SetGOGem(nullptr);
        go->transform()->SetPosition(pos);
        onMonsterDropGem(go, gem);
        // A restored dropped gem can be tapped back like any other.
        if (gem) gem->MakeTappable();
    }
    // Any gems that GemTaken::Load has taken by now are already off the count, so only the rest is
    // removed here.
    while (m_nCurrGemsNum > total) {
        const int slot = GetActiveSlot();
        if (slot < 0) break;
        PoolSlot& s = m_tPoolSlots[static_cast<size_t>(slot)];
        if (engine::GameObject* go = s.GOGem()) engine::World::Current().Destroy(go);
        // Cleared by hand so that GetActiveSlot moves on to the next gem without relying on when
        // the destroyed object goes away.
        s.SetGOGem(nullptr);
        --m_nCurrGemsNum;
    }
}

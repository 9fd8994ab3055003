/*
 * Keeps a stage's monsters in three lists, active, dying and pooled, and answers questions about
 * the active ones: who is in range, on a segment, closest or furthest along. Each monster carries
 * a tag for the list it is on, and code that moves a monster has to keep list and tag in step.
 * UpdateMonsters moves the monsters on; for a short window after it, range and segment questions
 * may be answered from a grid built over a copy of the active list, and otherwise by scanning that
 * list. Both ways are built to give the same monsters in the same order.
 */
#include "monsters/MonsterManager.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "effects/ScaleObjFromZero.h"
#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/SameBits.h"
#include "foundation/GubboPrefs.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/Monster.h"
#include "monsters/MonsterBoss.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

namespace {
// A path place as a key that sorts furthest first: the float's bits made to order as the numbers
// do, then reversed; every place that is not a number sorts last.
uint32_t FurthestFirstKey(float at) {
    if (std::isnan(at)) return 0xFFFFFFFFu;
    const auto bits = std::bit_cast<uint32_t>(at);
    // Setting the sign bit of positive floats and inverting negative ones makes the bits rise with
    // the value. For example, 1.0 is 0x3F800000, becomes 0xBF800000 and gets the key 0x407FFFFF;
    // 2.0 gets 0x3FFFFFFF and so sorts before it. 0 gets 0x7FFFFFFF and -0 gets 0x80000000: equal
    // numbers with different keys, which code that looks for equal places has to allow for.
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}
constexpr const char* kPrototypesName = "MonsterTemplates";
// The grid's boxes are widened by this share and this much, so that float rounding in the exact
// tests can never take in a monster the box left out.
constexpr float kGridPadShare = 1.0e-5f;
constexpr float kGridPad = 1.0e-5f;
// Building the grid costs about as much as this many scans of every monster: a sub-step asking
// fewer questions is answered by scanning.
constexpr unsigned kQueriesForGrid = 8;
// Below this many active monsters a scan answers a question about as fast as the grid's box walk,
// so the grid is never built: building it would only add its own cost.
constexpr size_t kMonstersForGrid = 32;
} // namespace

// ---- comparers ----

int MonsterManager::mySortDistClass::Compare(const CMonsterDistPair& x, const CMonsterDistPair& y) const {
    // Orders by path place, furthest first, and not by the distance the pair carries. Equal places
    // give 0, so their final order depends on the order the sort starts from.
    const float a = x.m_COObj->SplinePos();
    const float b = y.m_COObj->SplinePos();
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}

int MonsterManager::mySortZClass::Compare(const Monster* x, const Monster* y) const {
    // The compared value is the y of the position, lowest first, whatever the name says.
    const float a = x->Position().y;
    const float b = y->Position().y;
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

// ---- lifecycle ----

void MonsterManager::Awake() {
    ManagerInstance::Register(instance, this);
    GameStatus::EventGamePaused += engine::Callback<bool>(this, &MonsterManager::EvGamePaused);
}

void MonsterManager::Start() { m_bStartFinished = true; }

void MonsterManager::OnDestroy() {
    // Object and method have to match the pair added in Awake, or the event would go on calling a
    // destroyed manager.
    GameStatus::EventGamePaused -= engine::Callback<bool>(this, &MonsterManager::EvGamePaused);
}

// ---- monsters in and out ----

engine::GameObject* MonsterManager::Prototype(const std::string& templateName) {
    // A copy is reused while its handle still leads to an object. A failed Instantiate is not
    // remembered, so the next request for that name tries again.
    for (auto& [name, go] : m_vPrototypes)
        if (name == templateName && go) return go.Get();
    engine::World& world = engine::World::Current();
    if (!m_GOPrototypes) {
        engine::GameObject* holder = world.CreateGameObject(kPrototypesName, transform());
        // The copies hang under an inactive holder, since CreateMonster only reads them as the
        // source of scale and data.
        holder->SetActive(false);
        m_GOPrototypes = holder;
    }
    engine::GameObject* proto = world.Instantiate(templateName, engine::Vector3::Zero(), engine::Quaternion::Identity(),
                                                  m_GOPrototypes->transform());
    if (!proto) return nullptr;
    m_vPrototypes.emplace_back(templateName, proto);
    return proto;
}

Monster* MonsterManager::CreateMonster(const std::shared_ptr<engine::Template>& goTemplate, const engine::Vector3& vPos,
                                       const engine::Quaternion& rot) {
    if (!goTemplate) {
        engine::Log::Error("MonsterManager: CreateMonster without a template", gameObject());
        return nullptr;
    }
    return CreateMonster(goTemplate->name(), vPos, rot);
}

Monster* MonsterManager::CreateMonster(const std::string& templateName, const engine::Vector3& vPos,
                                       const engine::Quaternion& rot) {
    engine::World& world = engine::World::Current();
    // An empty pool means a new object; otherwise the front of the pool is reused, whichever
    // template it was first made from. Neither way puts the monster on the active list here: the
    // caller has to pass it to AddMonster before UpdateMonsters and the queries reach it.
    if (m_vMonsterNotActiveList.empty()) {
        engine::GameObject* go = world.Instantiate(templateName, vPos, rot, transform());
        if (!go) return nullptr;
        Monster* monster = go->GetComponent<Monster>();
        if (!monster) {
            engine::Log::Error("MonsterManager: the template \"" + templateName + "\" has no Monster", gameObject());
            world.Destroy(go);
            return nullptr;
        }
        monster->BugFixSetPosition(vPos);
        return monster;
    }
    // The source is checked before the pool is touched, so a bad template name leaves the pooled
    // monster where it is.
    engine::GameObject* proto = Prototype(templateName);
    const Monster* source = proto ? proto->GetComponent<Monster>() : nullptr;
    if (!source) {
        if (proto)
            engine::Log::Error("MonsterManager: the template \"" + templateName + "\" has no Monster", gameObject());
        return nullptr;
    }
    Monster* monster = m_vMonsterNotActiveList.front();
    m_vMonsterNotActiveList.erase(m_vMonsterNotActiveList.begin());
    monster->m_eManagerList = Monster::EManagerList::NONE;
    engine::Transform* t = monster->transform();
    monster->gameObject()->SetActive(true);
    t->SetPosition(vPos);
    t->SetRotation(rot);
    // The reused object may have been made from another template, so its scale and data are taken
    // from the prototype of the one asked for.
    t->SetLocalScale(proto->transform()->localScale());
    monster->ResetData(*source, proto->GetComponent<ScaleObjFromZero>());
    return monster;
}

void MonsterManager::EraseFirst(std::vector<Monster*>& list, const Monster* monster) {
    // Only the first match goes, and the rest keep their order, which matters to queries that
    // settle ties by list order. A monster that is not on the list is no error.
    const auto it = std::find(list.begin(), list.end(), monster);
    if (it != list.end()) list.erase(it);
}

void MonsterManager::AddMonster(Monster* monster) {
    if (!monster) return;
    // The tag tells which list the monster has to leave before it joins the active one. A monster
    // that is already active is ignored, so adding it twice does not list it twice.
    switch (monster->m_eManagerList) {
    case Monster::EManagerList::ACTIVE: return;
    case Monster::EManagerList::POOL: EraseFirst(m_vMonsterNotActiveList, monster); break;
    case Monster::EManagerList::DYING: EraseFirst(m_vMonsterDyingList, monster); break;
    case Monster::EManagerList::NONE: break;
    }
    m_vMonsterList.push_back(monster);
    ListChanged();
    monster->m_eManagerList = Monster::EManagerList::ACTIVE;
}

void MonsterManager::AddMonster(engine::GameObject* goMonster) {
    if (goMonster) AddMonster(goMonster->GetComponent<Monster>());
}

void MonsterManager::RemoveMonster(Monster* monster) {
    if (!monster) return;
    EraseFirst(m_vMonsterList, monster);
    ListChanged();
    // A dying or pooled monster keeps its tag, because only the active list was touched.
    if (monster->m_eManagerList == Monster::EManagerList::ACTIVE) monster->m_eManagerList = Monster::EManagerList::NONE;
}

void MonsterManager::RemoveMonster(engine::GameObject* goMonster) {
    if (goMonster) RemoveMonster(goMonster->GetComponent<Monster>());
}

bool MonsterManager::IsBossObject(const Monster& m) {
    return m.IsBoss() || dynamic_cast<const MonsterBoss*>(&m) != nullptr;
}

void MonsterManager::LeavePlay(Monster* monster) {
    // Expects a monster that is already off its list. A boss is destroyed and so never reaches the
    // pool; any other monster is switched off and kept for CreateMonster.
    monster->RemoveGems();
    if (IsBossObject(*monster)) {
        monster->m_eManagerList = Monster::EManagerList::NONE;
        engine::World::Current().Destroy(monster->gameObject());
        return;
    }
    monster->gameObject()->SetActive(false);
    m_vMonsterNotActiveList.push_back(monster);
    monster->m_eManagerList = Monster::EManagerList::POOL;
}

void MonsterManager::EvKillMonster(Monster* monster) {
    // A pooled monster is left alone: a second kill would put it in the pool twice, and
    // CreateMonster could then hand out one object as two monsters.
    if (!monster || monster->m_eManagerList == Monster::EManagerList::POOL) return;
    EraseFirst(m_vMonsterList, monster);
    ListChanged();
    if (monster->m_eManagerList == Monster::EManagerList::DYING) EraseFirst(m_vMonsterDyingList, monster);
    monster->m_eManagerList = Monster::EManagerList::NONE;
    LeavePlay(monster);
}

void MonsterManager::EvMonsterStartDying(Monster* monster) {
    if (!monster) return;
    EraseFirst(m_vMonsterList, monster);
    ListChanged();
    // The tag check keeps a second call from listing the same monster twice.
    if (monster->m_eManagerList != Monster::EManagerList::DYING) m_vMonsterDyingList.push_back(monster);
    monster->m_eManagerList = Monster::EManagerList::DYING;
}

void MonsterManager::EvMonsterEndDying(Monster* monster) {
    if (!monster) return;
    EraseFirst(m_vMonsterDyingList, monster);
    // The monster is now on no list, but neither pooled nor destroyed. EvKillMonster accepts it in
    // this state and does that part.
    if (monster->m_eManagerList == Monster::EManagerList::DYING) monster->m_eManagerList = Monster::EManagerList::NONE;
}

void MonsterManager::ForgetMonster(Monster* monster) {
    EraseFirst(m_vMonsterList, monster);
    ListChanged();
    EraseFirst(m_vMonsterNotActiveList, monster);
    EraseFirst(m_vMonsterDyingList, monster);
    // A walk may be under way, so the entry is blanked and not erased: the loop's index keeps its
    // meaning and the monster that is gone is skipped.
    std::replace(m_vWalk.begin(), m_vWalk.end(), monster, static_cast<Monster*>(nullptr));
    monster->m_eManagerList = Monster::EManagerList::NONE;
}

// ---- the clock ----

void MonsterManager::Walk(std::vector<Monster*>& list, bool dying) {
    const Monster::EManagerList kind = dying ? Monster::EManagerList::DYING : Monster::EManagerList::ACTIVE;
    // The walk runs over a copy because an update may change the lists. The tag is read again just
    // before each update, so a monster that has left this list since the copy was made is passed
    // over, and one that joins during the walk waits for the next.
    m_vWalk.assign(list.begin(), list.end());
    for (size_t i = 0; i < m_vWalk.size(); ++i) {
        Monster* monster = m_vWalk[i];
        if (monster && monster->m_eManagerList == kind) monster->MyLogicUpdate();
    }
    m_vWalk.clear();
}

void MonsterManager::UpdateMonsters() {
    // Everything moves during the walk: the grid waits for its end.
    m_bWalkEnded = false;
    m_bGridBuilt = false;
    Walk(m_vMonsterList, false);
    // The dying list is copied only after the first walk, so a monster that starts dying during
    // that walk is updated a second time here.
    Walk(m_vMonsterDyingList, true);
    // Taken after both walks, when the monsters have stopped moving; GridWindowOpen measures the
    // window from this serial.
    m_nWalkEndSerial = LogicManager::RaiseSerial();
    m_bWalkEnded = true;
    m_bGridBuilt = false;
}

void MonsterManager::DrawMonsters() {
    // Draws in list order, which SortMonstersByZ changes. Draw must not add or remove active
    // monsters while the loop runs.
    for (Monster* monster : m_vMonsterList) monster->Draw();
}

// ---- range queries ----

// The one test behind every range question: the monster itself, the grid's copy and a cell's
// copy give it bit-identical inputs, so all of them agree to the last bit.
bool MonsterManager::InRangeXZ(float x, float z, float radius, const engine::Vector3& vPos, float fRange,
                               float& outDist) {
    // Height is left out. outDist is the squared distance and is set on a miss too. A monster 3
    // away in x and 4 in z, with radius 1 and a range of 4, gives 25 against a squared reach of
    // 25; that is not less, so it is out of range.
    const float dx = x - vPos.x;
    const float dz = z - vPos.z;
    outDist = dx * dx + dz * dz;
    const float reach = radius + fRange;
    return outDist < reach * reach;
}

bool MonsterManager::InRange(const Monster& m, const engine::Vector3& vPos, float fRange, float& outDist) {
    const engine::Vector3 p = m.Position();
    return InRangeXZ(p.x, p.z, m.Radius(), vPos, fRange, outDist);
}

bool MonsterManager::InRange(const Seen& s, const engine::Vector3& vPos, float fRange, float& outDist) {
    return InRangeXZ(s.x, s.z, s.radius, vPos, fRange, outDist);
}

bool MonsterManager::InRange(const Near& s, const engine::Vector3& vPos, float fRange, float& outDist) {
    return InRangeXZ(s.x, s.z, s.radius, vPos, fRange, outDist);
}

const MonsterManager::Seen& MonsterManager::SeenAt(uint32_t rank) const {
    // Debug builds compare the copy with the live monster and with the list, because a move or a
    // change of order after the build would make ranks and distances stale.
    const Seen& s = m_vSeen[rank];
#ifndef NDEBUG
    const Monster* m = m_vMonsterList[s.index];
    const engine::Vector3 p = m->Position();
    assert(s.monster == m && m_vRankOf[s.index] == rank && engine::SameBits(s.x, p.x) && engine::SameBits(s.z, p.z) &&
           engine::SameBits(s.radius, m->Radius()) && engine::SameBits(s.at, m->SplinePos()) &&
           engine::SameBits(s.y, p.y) && s.type == static_cast<int>(m->MonsterType) && s.serial == m->HitSerial() &&
           s.stamp == m->LifeStamp() && "a monster moved while the grid stood");
#endif
    return s;
}

void MonsterManager::Mark(std::vector<uint64_t>& marks, uint32_t at, uint32_t rank, float fDist) const {
    // The bit is number at % 64 of word at / 64, so 70 sets bit 6 of word 1. The mark may stand
    // for a rank or a list index, but the distance is filed by rank in both cases, which is where
    // TakeMarked reads it.
    marks[at >> 6] |= uint64_t{1} << (at & 63u);
    m_vDistOf[rank] = fDist;
}

template <bool kByRank>
bool MonsterManager::TakeMarked(std::vector<uint64_t>& marks, std::vector<CMonsterDistPair>& vObjList) const {
    return TakeMarkedBy<kByRank>(
        marks, [&](uint32_t rank, const Seen& s) { vObjList.emplace_back(m_vDistOf[rank], s.monster); });
}

// Hands out the marked monsters in rising order of rank or list index and clears each word once it
// is read, so the next question starts with empty marks. The result tells whether the path places
// were all numbers and all different. That is worked out only when taking by rank, where equal
// places are neighbours; by list index the result is true and says nothing.
template <bool kByRank, typename Emit>
bool MonsterManager::TakeMarkedBy(std::vector<uint64_t>& marks, Emit&& emit) const {
    bool distinct = true;
    // No place equals the start, a place that is not a number.
    float last = std::numeric_limits<float>::quiet_NaN();
    for (size_t w = 0; w < marks.size(); ++w) {
        // bits & (bits - 1) drops the lowest set bit, so the inner loop runs once for each mark.
        // Bit 3 of word 1 gives 1 x 64 + 3 = 67.
        for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            const auto at = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            const uint32_t rank = kByRank ? at : m_vRankOf[at];
            const Seen& s = SeenAt(rank);
            if constexpr (kByRank) {
                // Ranks come furthest first: equal neighbours are equal places.
                distinct &= s.at != last && !std::isnan(s.at);
                last = s.at;
            }
            emit(rank, s);
        }
        marks[w] = 0;
    }
    return distinct;
}

// Without a tower no monster may be targeted, so a query given a null tower finds nothing.
bool MonsterManager::MayTarget(const Tower* coTower, const Monster& m) { return coTower && coTower->CheckTarget(m); }

bool MonsterManager::GridWindowOpen() const {
    // Only between the walk's end and the end of the sub-step's late event: nothing but hits
    // (which change the list when they kill) touches the monsters then.
    if (!m_bWalkEnded || !LogicManager::IsRaising()) return false;
    // If the walk ended at serial 10, the window covers raises 11 and 12. Outside it the monsters
    // may have moved since the walk, and questions are answered by scanning.
    const unsigned long long since = LogicManager::RaiseSerial() - m_nWalkEndSerial;
    return since == 1 || since == 2;
}

bool MonsterManager::GridUsable() const {
    if (m_vMonsterList.size() < kMonstersForGrid || !GridWindowOpen()) return false;
    // The first question after a new walk keeps the old count for comparison and starts again from
    // 0.
    if (m_nGridQueriesWalk != m_nWalkEndSerial) {
        m_nGridQueriesWalk = m_nWalkEndSerial;
        m_nGridQueriesBefore = m_nGridQueries;
        m_nGridQueries = 0;
    }
    if (m_nGridQueries < kQueriesForGrid) ++m_nGridQueries;
    // If the last counted walk reached kQueriesForGrid questions, the first question of this one
    // builds the grid at once. After a quieter walk, the first seven are answered by scanning and
    // the eighth builds. Once built, the grid is used whatever the counts say.
    if (!m_bGridBuilt && m_nGridQueries < kQueriesForGrid && m_nGridQueriesBefore < kQueriesForGrid) return false;
    if (!m_bGridBuilt) BuildGrid();
    return true;
}

void MonsterManager::BuildGrid() const {
    const size_t n = m_vMonsterList.size();
    // The copies are gathered in list order, ranked by path place and then filed in the grid by
    // position. Ranks, list indices and the grid's order all have to come from the same build, so
    // they are set up together here.
    m_vSeenByList.resize(n);
    m_vRankKeys.resize(n);
    float lo = 0.0f, hi = 0.0f;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Monster* m = m_vMonsterList[i];
        const engine::Vector3 p = m->Position();
        const float r = m->Radius();
        const float at = m->SplinePos();
        m_vSeenByList[i] = Seen{p.x,
                                p.z,
                                r,
                                at,
                                m,
                                static_cast<uint32_t>(i),
                                p.y,
                                static_cast<int>(m->MonsterType),
                                m->HitSerial(),
                                m->LifeStamp()};
        // A radius that is not a number can pass neither the range test nor the segment test, and
        // it would spoil the smallest and largest radius from which the query boxes are sized.
        if (std::isnan(r)) continue;
        lo = any ? std::min(lo, r) : r;
        hi = any ? std::max(hi, r) : r;
        any = true;
    }
    // Furthest first, places that are not numbers last (equal places in any order: a question
    // that meets them orders them from the list). The monsters walk on in much the same order,
    // so while the list holds the same monsters in the same places, the keys start from the
    // last build's order and an insertion sort has little to move.
    const auto key = [&](size_t i) {
        // The place takes the upper 32 bits and the list index the lower 32. Comparing whole
        // numbers then sorts by place first and list index second, and no two keys are equal.
        return uint64_t{FurthestFirstKey(m_vSeenByList[i].at)} << 32 | static_cast<uint64_t>(i);
    };
    if (m_nSeenListVersion == m_nListVersion && m_vSeen.size() == n) {
        // This reads the last build's order from m_vSeen, so it has to come before m_vSeen is
        // refilled below.
        for (size_t rank = 0; rank < n; ++rank) m_vRankKeys[rank] = key(m_vSeen[rank].index);
        for (size_t k = 1; k < n; ++k) {
            const uint64_t v = m_vRankKeys[k];
            size_t j = k;
            for (; j > 0 && m_vRankKeys[j - 1] > v; --j) m_vRankKeys[j] = m_vRankKeys[j - 1];
            m_vRankKeys[j] = v;
        }
    } else {
        for (size_t i = 0; i < n; ++i) m_vRankKeys[i] = key(i);
        std::sort(m_vRankKeys.begin(), m_vRankKeys.end());
    }
    m_nSeenListVersion = m_nListVersion;
    m_vSeen.resize(n);
    // The lower half of the key is the list index, which leads back to the monster's copy.
    for (size_t rank = 0; rank < n; ++rank) m_vSeen[rank] = m_vSeenByList[m_vRankKeys[rank] & 0xFFFFFFFFu];
    m_vRankOf.resize(n);
    m_vDistOf.resize(n);
    // One bit for each monster, rounded up to whole words: 64 monsters need 1 word, 65 need 2.
    m_vRankMarks.assign((n + 63) / 64, 0);
    m_vListMarks.assign((n + 63) / 64, 0);
    m_Grid.Clear();
    for (size_t rank = 0; rank < n; ++rank) {
        const Seen& s = m_vSeen[rank];
        m_vRankOf[s.index] = static_cast<uint32_t>(rank);
        // Positions are added in rank order, so the indices the grid hands back are ranks and can
        // be used on m_vSeen directly.
        m_Grid.Add(s.x, s.z);
    }
    m_Grid.Build();
    m_vNear.resize(n);
    const size_t filed = m_Grid.filed();
    const auto nearOf = [&](uint32_t rank) {
        const Seen& s = m_vSeen[rank];
        return Near{s.x, s.z, s.radius, rank};
    };
    // The small records follow the grid's own order, the filed ones first and the loose ones
    // behind them. They hold just what the range test needs, plus the rank that leads to the full
    // copy.
    for (size_t k = 0; k < filed; ++k) m_vNear[k] = nearOf(m_Grid.FiledIndex(k));
    for (size_t k = 0; k < m_Grid.Loose().size(); ++k) m_vNear[filed + k] = nearOf(m_Grid.Loose()[k]);
    m_fGridMinRadius = lo;
    m_fGridMaxRadius = hi;
    m_bGridBuilt = true;
    // Goes up with each build. GetMonstersInRangeSortedCopies returns it to tell which build its
    // pointers belong to.
    ++m_nGridBuild;
}

// Debug builds put the same question to every active monster and stop if one passes that the box
// left out. The question is asked of the live monsters, not of the copies, and the cost is a full
// scan for each query.
template <typename Inside>
void MonsterManager::CheckNearBox([[maybe_unused]] Inside&& inside) const {
#ifndef NDEBUG
    std::vector<uint32_t> near;
    m_Grid.Candidates(m_NearBox.minX, m_NearBox.minZ, m_NearBox.maxX, m_NearBox.maxZ, near);
    std::vector<char> listed(m_vMonsterList.size(), 0);
    for (uint32_t rank : near) listed[m_vSeen[rank].index] = 1;
    for (size_t i = 0; i < m_vMonsterList.size(); ++i)
        assert((listed[i] || !inside(*m_vMonsterList[i])) && "a monster the question covers was left out of the grid");
#endif
}

// Sets m_NearBox for the visit that follows, or returns false to tell the caller to scan. With
// radii from 0.5 to 1.5 and a range of 3, the larger reach is 4.5, widened to 4.500055. The box,
// the marks and the distances are shared by all these queries although they are const, so a test
// passed to one query must not ask another while it runs.
bool MonsterManager::NearCandidates(const engine::Vector3& vPos, float fRange) const {
    if (!GridUsable()) return false;
    // The reach |radius + range| is largest at one end of the radii's span.
    float reach = std::max(std::fabs(m_fGridMinRadius + fRange), std::fabs(m_fGridMaxRadius + fRange));
    reach += reach * kGridPadShare + kGridPad;
    m_NearBox = {vPos.x - reach, vPos.z - reach, vPos.x + reach, vPos.z + reach};
    CheckNearBox([&](const Monster& m) {
        float d = 0.0f;
        return InRange(m, vPos, fRange, d);
    });
    return true;
}

bool MonsterManager::NearSegmentCandidates(const engine::Vector3& vStart, const engine::Vector3& vEnd) const {
    if (!GridUsable()) return false;
    float reach = std::max(std::fabs(m_fGridMinRadius), std::fabs(m_fGridMaxRadius));
    // The pad grows with the coordinates as well, because the rounding in the segment test does.
    // The box then spans both ends of the segment, whichever way it runs.
    reach += reach * kGridPadShare + kGridPad +
             (std::fabs(vStart.x) + std::fabs(vStart.z) + std::fabs(vEnd.x) + std::fabs(vEnd.z)) * kGridPadShare;
    m_NearBox = {std::min(vStart.x, vEnd.x) - reach, std::min(vStart.z, vEnd.z) - reach,
                 std::max(vStart.x, vEnd.x) + reach, std::max(vStart.z, vEnd.z) + reach};
    CheckNearBox(
        [&](const Monster& m) { return CircleLineSegmentIntersection(vStart, vEnd, m.Position(), m.Radius()); });
    return true;
}

// The grid visits monsters in its own order. Marking them by list index and taking the marks
// afterwards gives the pairs in the order of the active list, just as a scan would.
template <typename Test>
void MonsterManager::CollectNear(std::vector<CMonsterDistPair>& vObjList, Test&& test) const {
    ForEachNear([&](const Near& c) {
        const Seen& s = SeenAt(c.rank);
        float d = 0.0f;
        if (test(s, d)) Mark(m_vListMarks, s.index, c.rank, d);
        return true;
    });
    TakeMarked<false>(m_vListMarks, vObjList);
}

template <typename Test>
void MonsterManager::ScanInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                                 Test&& test) const {
    for (Monster* m : m_vMonsterList) {
        float d = 0.0f;
        // The range test comes first, so the caller's test is asked only about monsters in range.
        if (InRange(*m, vPos, fRange, d) && test(*m)) vObjList.emplace_back(d, m);
    }
}

template <typename Test>
void MonsterManager::CollectInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                                    Test&& test) const {
    vObjList.clear();
    if (NearCandidates(vPos, fRange)) {
        CollectNear(vObjList, [&](const Seen& s, float& d) { return InRange(s, vPos, fRange, d) && test(*s.monster); });
        return;
    }
    ScanInRange(vObjList, vPos, fRange, test);
}

template <typename Test>
bool MonsterManager::MarkInRangeByRank(const engine::Vector3& vPos, float fRange, Test&& test) const {
    bool any = false;
    uint64_t* marks = m_vRankMarks.data();
    float* dist = m_vDistOf.data();
    ForEachNear([&](const Near& c) {
        // The distance is written for every candidate and read only for the marked ones, so
        // the range test needs no branch.
        float d = 0.0f;
        const bool in = InRange(c, vPos, fRange, d) && test(*m_vSeen[c.rank].monster);
        dist[c.rank] = d;
        // A miss shifts a 0 into place and leaves the word as it was, so no branch is needed.
        marks[c.rank >> 6] |= uint64_t{in} << (c.rank & 63u);
        any |= in;
        return true;
    });
    return any;
}

template <typename Test>
void MonsterManager::CollectSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                                   Test&& test) const {
    vObjList.clear();
    if (NearCandidates(vPos, fRange)) {
        // Taken by rank they come furthest first. Without equal path places (or places that are
        // not numbers) that is the only order a sort can give, whatever order it starts from.
        const auto hit = [&](const Seen& s, float& d) { return InRange(s, vPos, fRange, d) && test(*s.monster); };
        // Nothing marked leaves the list empty, and distinct places leave it finished. Otherwise
        // the marks are already cleared by the taking, and the list is filled afresh below, which
        // asks the test a second time.
        if (!MarkInRangeByRank(vPos, fRange, test) || TakeMarked<true>(m_vRankMarks, vObjList)) return;
        // Equal places: the order the sort gives from the active list's order.
        vObjList.clear();
        CollectNear(vObjList, hit);
    } else {
        ScanInRange(vObjList, vPos, fRange, test);
    }
    // std::sort may swap equal places, but the same starting order gives the same result. Both
    // branches therefore have to fill the list in the order of the active list, or ties would come
    // out differently with and without the grid.
    if (vObjList.size() > 1) std::sort(vObjList.begin(), vObjList.end(), m_SortDist);
}

void MonsterManager::GetMonstersInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                        float fRange) const {
    CollectInRange(vObjList, vPos, fRange, [](const Monster&) { return true; });
}

void MonsterManager::GetMonstersInRangePoint(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                             float fRange) const {
    GetMonstersInRange(vObjList, vPos, fRange);
}

void MonsterManager::GetMonstersInRangeNotPaseedHealthpool(std::vector<CMonsterDistPair>& vObjList,
                                                           const engine::Vector3& vPos, float fRange) const {
    CollectInRange(vObjList, vPos, fRange, [](const Monster& m) { return !m.HasPassedPool(); });
}

void MonsterManager::GetMonstersInRangeSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                              float fRange) const {
    CollectSorted(vObjList, vPos, fRange, [](const Monster&) { return true; });
}

void MonsterManager::GetMonstersInRangeSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                              float fRange, const Tower* coTower) const {
    CollectSorted(vObjList, vPos, fRange, [&](const Monster& m) { return MayTarget(coTower, m); });
}

unsigned long long MonsterManager::GetMonstersInRangeSortedCopies(std::vector<CMonsterInReach>& vObjList,
                                                                  const engine::Vector3& vPos, float fRange) const {
    // The result is furthest first. The returned number names the grid build whose copies the
    // entries point to, and 0 means the entries carry no copies. The copies lie in m_vSeen, which
    // the next build overwrites, so the pointers hold only for that build.
    vObjList.clear();
    // The steps of GetMonstersInRangeSorted, the copies taken where it takes the monsters by rank.
    const auto any = [](const Monster&) { return true; };
    std::vector<CMonsterDistPair>& sorted = m_vSortedScratch;
    sorted.clear();
    if (NearCandidates(vPos, fRange)) {
        if (!MarkInRangeByRank(vPos, fRange, any)) return m_nGridBuild;
        const bool distinct = TakeMarkedBy<true>(m_vRankMarks, [&](uint32_t, const Seen& s) {
            vObjList.push_back(CMonsterInReach{s.monster, &s});
        });
        if (distinct) return m_nGridBuild;
        // With equal places the rank order may differ from the sort's, so the entries taken so far
        // are dropped and the monsters are sorted instead.
        vObjList.clear();
        CollectNear(sorted, [&](const Seen& s, float& d) { return InRange(s, vPos, fRange, d); });
    } else {
        ScanInRange(sorted, vPos, fRange, any);
    }
    if (sorted.size() > 1) std::sort(sorted.begin(), sorted.end(), m_SortDist);
    for (const CMonsterDistPair& pair : sorted) vObjList.push_back(CMonsterInReach{pair.m_COObj});
    sorted.clear();
    return 0;
}

Monster* MonsterManager::GetFirstMonsterInRangeSorted(std::vector<CMonsterDistPair>& vScratch,
                                                      const engine::Vector3& vPos, float fRange) const {
    // A sort puts a monster whose path place is above every other in range first, whatever order
    // it sorts from; the pass finds it, or learns that it cannot decide.
    Monster* best = nullptr;
    float bestPos = 0.0f;
    bool decided = true;
    // A tie leaves the question open even if a later monster beats both: with places 3, 3 and 5
    // the second 3 clears decided, and although 5 becomes the best, the full sort gives the
    // answer. That costs time but does not change the result.
    const auto consider = [&](Monster* m, float at) {
        if (std::isnan(at)) decided = false;
        if (!best || at > bestPos) {
            best = m;
            bestPos = at;
        } else if (!(at < bestPos)) {
            decided = false;
        }
    };
    if (NearCandidates(vPos, fRange)) {
        // The lowest and highest rank in range, without a branch on the test.
        constexpr uint32_t kNone = ~uint32_t{0};
        uint32_t lowest = kNone, highest = 0;
        ForEachNear([&](const Near& c) {
            float d = 0.0f;
            const bool in = InRange(c, vPos, fRange, d);
            // kNone is larger than any rank, so the first hit replaces it, and it stays only when
            // nothing is in range.
            lowest = in && c.rank < lowest ? c.rank : lowest;
            highest = in && c.rank > highest ? c.rank : highest;
            return true;
        });
        if (lowest != kNone) {
            // Ranks come furthest first and places that are not numbers last: the lowest is the
            // one monster furthest along unless the highest has no number for a place or a monster
            // in range shares the lowest's place (those follow it in rank).
            const Seen& s = SeenAt(lowest);
            best = s.monster;
            // Places that are not numbers take the last ranks, so a look at the highest rank in
            // range is enough to know whether there is one.
            decided = !std::isnan(m_vSeen[highest].at);
            for (size_t r = lowest + 1u; decided && r < m_vSeen.size() && m_vSeen[r].at == s.at; ++r) {
                float d = 0.0f;
                if (InRange(m_vSeen[r], vPos, fRange, d)) decided = false;
            }
        }
    } else {
        for (Monster* m : m_vMonsterList) {
            float d = 0.0f;
            if (InRange(*m, vPos, fRange, d)) consider(m, m->SplinePos());
        }
    }
    vScratch.clear();
    // With nothing in range there is nothing to sort. The scratch list is filled only for an
    // undecided result and is handed back empty in every case.
    if (decided || !best) return best;
    GetMonstersInRangeSorted(vScratch, vPos, fRange);
    Monster* first = vScratch.empty() ? nullptr : vScratch.front().m_COObj;
    vScratch.clear();
    return first;
}

bool MonsterManager::IstMonsterInRange(const engine::Vector3& vPos, float fRange, const Tower* coTower) const {
    // The first one found answers, whatever order the grid gives.
    if (NearCandidates(vPos, fRange))
        return !ForEachNear([&](const Near& c) {
            float d = 0.0f;
            // Returning false ends the visit at the first monster that is in range and allowed;
            // the negation outside turns that into true.
            return !(InRange(c, vPos, fRange, d) && MayTarget(coTower, *SeenAt(c.rank).monster));
        });
    for (const Monster* m : m_vMonsterList) {
        float d = 0.0f;
        if (InRange(*m, vPos, fRange, d) && MayTarget(coTower, *m)) return true;
    }
    return false;
}

Monster* MonsterManager::GetMonsterInRangeClosestToEndPath(const engine::Vector3& vPos, float fRange,
                                                           const Tower* coTower) const {
    Monster* best = nullptr;
    // The start value and the strict comparison leave out monsters at -1 or below and those whose
    // place is not a number. In the scan, the same comparison keeps the earliest in the list among
    // equals.
    float bestPos = -1.0f;
    if (NearCandidates(vPos, fRange)) {
        // Furthest along, the earliest in the list among equals, whatever order the grid gives:
        // that is the lowest rank, but for 0 ranking before -0, so the monsters that share the
        // lowest's place (those after it in rank) are asked too.
        constexpr uint32_t kNone = ~uint32_t{0};
        uint32_t lowest = kNone;
        const auto target = [&](const Seen& s) { return s.at > bestPos && MayTarget(coTower, *s.monster); };
        ForEachNear([&](const Near& c) {
            float d = 0.0f;
            // The rank is compared first because it is cheapest, and so the tower is asked only
            // about a monster that would improve the result.
            if (c.rank < lowest && InRange(c, vPos, fRange, d) && target(SeenAt(c.rank))) lowest = c.rank;
            return true;
        });
        if (lowest == kNone) return nullptr;
        const Seen* first = &SeenAt(lowest);
        for (size_t r = lowest + 1u; r < m_vSeen.size() && m_vSeen[r].at == first->at; ++r) {
            const Seen& s = m_vSeen[r];
            float d = 0.0f;
            // Take place 0 at list index 7 and -0 at index 2. The first has the lower rank, but a
            // scan would meet index 2 first and keep it, as the two compare equal; so the smaller
            // index wins here.
            if (s.index < first->index && InRange(s, vPos, fRange, d) && target(s)) first = &s;
        }
        return first->monster;
    }
    for (Monster* m : m_vMonsterList) {
        float d = 0.0f;
        if (m->SplinePos() > bestPos && InRange(*m, vPos, fRange, d) && MayTarget(coTower, *m)) {
            best = m;
            bestPos = m->SplinePos();
        }
    }
    return best;
}

// ---- segment queries ----

bool MonsterManager::IntersectCircleSegment(const engine::Vector2& c, float r, const engine::Vector2& p1,
                                            const engine::Vector2& p2) {
    const engine::Vector2 d = p2 - p1;
    const engine::Vector2 f = c - p1;
    const float dd = engine::Vector2::Dot(d, d);
    // The clamp keeps the point on the segment, and a segment of no length gives t = 0 and becomes
    // a test of one point. From (0, 0) to (4, 0) with the centre at (5, 1), t is 20 / 16, clamped
    // to 1; the closest point is (4, 0), the squared distance 2, and a circle of radius 1 misses.
    const float t = dd > 0.0f ? std::clamp(engine::Vector2::Dot(f, d) / dd, 0.0f, 1.0f) : 0.0f;
    const engine::Vector2 closest = p1 + d * t;
    // A circle that just touches the segment counts as hit, while the range test leaves out a
    // monster exactly at its reach.
    return (c - closest).sqrMagnitude() <= r * r;
}

bool MonsterManager::CircleLineSegmentIntersection(const engine::Vector3& P1, const engine::Vector3& P2,
                                                   const engine::Vector3& Center, float fRadius) {
    return IntersectCircleSegment(engine::Vector2(Center.x, Center.z), fRadius, engine::Vector2(P1.x, P1.z),
                                  engine::Vector2(P2.x, P2.z));
}

engine::Vector2 MonsterManager::ClosestPoint(const engine::Vector2& vPosA, const engine::Vector2& vPosB,
                                             const engine::Vector2& vCenter) {
    const engine::Vector2 ab = vPosB - vPosA;
    const float len = ab.magnitude();
    // Written as a negation so that a length that is not a number is caught too, before the
    // division below. The caller then gets the origin, which need not lie on the segment.
    if (!(len > 0.0f)) {
        engine::Log::Error("Invalid segment length");
        return engine::Vector2(0.0f, 0.0f);
    }
    const engine::Vector2 u = ab / len;
    const float s = engine::Vector2::Dot(vCenter - vPosA, u);
    if (s <= 0.0f) return vPosA;
    if (s >= len) return vPosB;
    // s is a length along the segment: from (0, 0) to (4, 0) with the centre at (1, 3) it is 1,
    // and the result is (1, 0).
    return vPosA + u * s;
}

void MonsterManager::GetMonstersRayCollision(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vRayStart,
                                             const engine::Vector3& vRayEnd) const {
    vObjList.clear();
    if (NearSegmentCandidates(vRayStart, vRayEnd)) {
        CollectNear(vObjList, [&](const Seen& s, float& d) {
            // The pairs carry 0 as their distance, as they do in the scan below, so nothing may be
            // ordered by it.
            d = 0.0f;
            return IntersectCircleSegment(engine::Vector2(s.x, s.z), s.radius,
                                          engine::Vector2(vRayStart.x, vRayStart.z),
                                          engine::Vector2(vRayEnd.x, vRayEnd.z));
        });
        return;
    }
    for (Monster* m : m_vMonsterList)
        if (CircleLineSegmentIntersection(vRayStart, vRayEnd, m->Position(), m->Radius()))
            vObjList.emplace_back(0.0f, m);
}

bool MonsterManager::CheckMonstersRayCollision(const std::vector<CMonsterDistPair>& vObjList,
                                               const engine::Vector3& vRayStart, const engine::Vector3& vRayEnd) const {
    // Tests monsters collected earlier at the place where they stand now, so a list can be checked
    // again after they have moved. Entries without a monster are passed over.
    for (const CMonsterDistPair& pair : vObjList)
        if (pair.m_COObj &&
            CircleLineSegmentIntersection(vRayStart, vRayEnd, pair.m_COObj->Position(), pair.m_COObj->Radius()))
            return true;
    return false;
}

// ---- other queries ----

Monster* MonsterManager::GetClosestMonster(const engine::Vector3& vPos) const {
    Monster* best = nullptr;
    float bestDist = 0.0f;
    for (Monster* m : m_vMonsterList) {
        // Height counts here, unlike in the range queries. Among equal distances the earliest in
        // the list is kept.
        const float d = (m->Position() - vPos).sqrMagnitude();
        if (!best || d < bestDist) {
            best = m;
            bestDist = d;
        }
    }
    return best;
}

Monster* MonsterManager::GetClosestMonsterWithoutGem(const engine::Vector3& vPos) const {
    Monster* best = nullptr;
    // The bound is compared with squared distances, so a monster whose squared distance reaches it
    // is not found even when it is the only one.
    float bestDist = kClosestWithoutGemBound;
    for (Monster* m : m_vMonsterList) {
        if (m->HasGems() || !m->HasPassedPool()) continue;
        const float d = (m->Position() - vPos).sqrMagnitude();
        if (d < bestDist) {
            best = m;
            bestDist = d;
        }
    }
    return best;
}

Monster* MonsterManager::GetRandMonster() const {
    if (m_vMonsterList.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper end, since the list's size is not a valid
    // index.
    return m_vMonsterList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(m_vMonsterList.size())))];
}

void MonsterManager::SortMonstersByZ() {
    std::sort(m_vMonsterList.begin(), m_vMonsterList.end(), m_SortZ);
    // Sorting moves monsters to other list indices, so the copies and ranks of an earlier build no
    // longer fit the list.
    ListChanged();
}

// ---- the stage ----

void MonsterManager::RestartStage() {
    ListChanged();
    for (std::vector<Monster*>* list : {&m_vMonsterList, &m_vMonsterDyingList}) {
        while (!list->empty()) {
            Monster* monster = list->back();
            // The monster is off the list and untagged before LeavePlay, which may tag it again
            // for the pool. Taking from the back moves no other entry. Monsters that were pooled
            // before the restart stay in the pool.
            list->pop_back();
            monster->m_eManagerList = Monster::EManagerList::NONE;
            LeavePlay(monster);
        }
    }
}

void MonsterManager::EvGamePaused(bool bPaused) {
    for (Monster* monster : m_vMonsterList) {
        if (bPaused) monster->EvPauseEnabled();
        else monster->EvPauseDisabled();
    }
}

void MonsterManager::EvPowerupSlow(float fSlowTime, float fSlowValue) {
    for (Monster* monster : m_vMonsterList) monster->EvStayInSlowCloud(fSlowTime, fSlowValue);
    ReportSlowed(static_cast<int>(m_vMonsterList.size()));
}

// The achievements' slow counter has no entry yet; this is the one place that will call it.
void MonsterManager::ReportSlowed(int nNumMonsterSlowed) { (void)nNumMonsterSlowed; }

void MonsterManager::EvEarthquake(float fPower) {
    for (size_t i = 0; i < m_vMonsterList.size(); ++i) m_vMonsterList[i]->Hit(fPower);
}

void MonsterManager::EvEndGame() {
    for (size_t i = 0; i < m_vMonsterList.size(); ++i) m_vMonsterList[i]->EvEndGame();
}

// ---- snapshot ----

void MonsterManager::SaveGame() const {
    // Only active monsters are saved. Each gets a key that ends in its list index, from 0 to the
    // count less 1, and Load goes through the same numbers.
    PlayerPrefsWrapper::SetIntSecure(kKeyNumMonsters, static_cast<int>(m_vMonsterList.size()));
    for (size_t i = 0; i < m_vMonsterList.size(); ++i) m_vMonsterList[i]->Save(kKeyMonster + std::to_string(i));
}

void MonsterManager::Load() {
    int n = PlayerPrefsWrapper::GetIntSecure(kKeyNumMonsters, 0);
    // The count is removed as soon as it is read, so a second Load without a new save finds 0 and
    // restores nothing.
    PlayerPrefsWrapper::DeleteKeySecure(kKeyNumMonsters);
    if (n < 0 || n > kMaxSavedMonsters) {
        engine::Log::Error(std::string("MonsterManager snapshot: \"") + kKeyNumMonsters + "\" holds " +
                               std::to_string(n) + ", expected 0.." + std::to_string(kMaxSavedMonsters) +
                               "; no monster restored",
                           gameObject());
        n = 0;
    }
    for (int i = 0; i < n; ++i) {
        const std::string key = kKeyMonster + std::to_string(i);
        std::optional<Monster::PrivateData> record = GubboPrefs::LoadObject<Monster::PrivateData>(key);
        // A record or wave that cannot be found costs only that one monster; the loop goes on with
        // the next index.
        if (!record) continue;
        engine::GameObject* goWave = engine::World::Current().Find(record->m_strParentName);
        Wave* wave = goWave ? goWave->GetComponent<Wave>() : nullptr;
        if (!wave) {
            engine::Log::Error("MonsterManager snapshot \"" + key + "\": no wave \"" + record->m_strParentName + "\"",
                               gameObject());
            continue;
        }
        // The wave builds the monster from the record, and AddMonster puts it on the active list.
        // If it is tagged active by then, the call changes nothing.
        if (Monster* monster = wave->CreateMonsterAndLoadData(*record, key)) AddMonster(monster);
    }
}

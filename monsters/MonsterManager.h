#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PointGrid.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Monster;
class ScaleObjFromZero;
class Tower;

// The one owner of a stage's monsters: every monster object it makes, and every boss the waves
// make, is a child of its object. It keeps the active monsters (in the order they were entered),
// the pool of deactivated monster objects waiting for reuse (oldest first) and the bosses playing
// their death animation; a monster is in at most one of them. A boss is never pooled.
//
// Once per logic sub-step it steps every active monster and then every dying boss; once per frame
// it draws the active monsters. It answers the range and segment questions of towers,
// projectiles, power-ups and gems (on the ground plane; x and z only), passes the stage's pause,
// end, restart, slow power-up and earthquake on, and saves and restores the monsters for a stage
// snapshot. Query operations empty the caller's list and fill it; callers keep one list each, so a
// warm query allocates nothing. The stage operations are virtual so a test can stand in for the
// manager.
class MonsterManager : public engine::Component {
public:
    // The element of every query result: the squared ground-plane distance from the query point
    // (0 for a segment query) and the monster.
    class CMonsterDistPair {
    public:
        CMonsterDistPair() = default;
        CMonsterDistPair(float fDist, Monster* coMonster) : m_fDist(fDist), m_COObj(coMonster) {}
        float m_fDist = 0.0f;
        Monster* m_COObj = nullptr;
    };
    // The grid's copy of an active monster, as the walk left it: its ground position, radius and
    // path place, its place in the active list, and the rest of what a blow reads of it (the
    // position's height, its colour, hit serial and life stamp), side by side so a question
    // touches no monster it turns away. Only the walk changes them, and the grid is built again
    // after it.
    struct CMonsterCopy {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        float at = 0.0f;
        Monster* monster = nullptr;
        uint32_t index = 0;
        float y = 0.0f;
        int type = 0;
        uint32_t serial = 0;
        uint32_t stamp = 0;
    };
    // A monster in range, with its grid copy when the answer was taken from the grid.
    struct CMonsterInReach {
        Monster* m_COObj = nullptr;
        const CMonsterCopy* m_pCopy = nullptr;
    };
    // Orders query results furthest along the path first.
    class mySortDistClass {
    public:
        // -1 when x's monster is further along its path than y's, 1 when less, 0 when equal.
        int Compare(const CMonsterDistPair& x, const CMonsterDistPair& y) const;
        bool operator()(const CMonsterDistPair& x, const CMonsterDistPair& y) const { return Compare(x, y) < 0; }
    };
    // Orders monsters by ascending Position height.
    class mySortZClass {
    public:
        int Compare(const Monster* x, const Monster* y) const;
        bool operator()(const Monster* x, const Monster* y) const { return Compare(x, y) < 0; }
    };

    // A monster is this close to nothing: the bound GetClosestMonsterWithoutGem starts from.
    static constexpr float kClosestWithoutGemBound = 100000.0f;
    static constexpr const char* kKeyNumMonsters = ProgressKeys::kNumOfMonsters;
    static constexpr const char* kKeyMonster = ProgressKeys::kActiveMoster;
    // A snapshot never holds more monsters than this.
    static constexpr int kMaxSavedMonsters = 10000;

    // The monster manager of the running stage; reads null once it is gone.
    static inline engine::Handle<MonsterManager> instance;

    // Takes over `instance` (a second manager is logged) and listens to the game's pause.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- monsters in and out ----
    // A monster from the pool (the oldest), reset from the template, or a new one made from it as
    // a child of this object; placed at vPos with rotation rot. Not yet active: the wave enters it
    // with EvCreateMonster. Null, with the reason logged, when the template cannot be made or has
    // no Monster.
    Monster* CreateMonster(const std::shared_ptr<engine::Template>& goTemplate, const engine::Vector3& vPos,
                           const engine::Quaternion& rot);
    Monster* CreateMonster(const std::string& templateName, const engine::Vector3& vPos, const engine::Quaternion& rot);
    // Enters the monster into the active list (once: a monster already active stays where it is).
    void EvCreateMonster(Monster* monster) { AddMonster(monster); }
    void AddMonster(Monster* monster);
    void AddMonster(engine::GameObject* goMonster);
    // Takes the monster out of the active list, if it is there.
    void RemoveMonster(Monster* monster);
    void RemoveMonster(engine::GameObject* goMonster);
    // A monster leaves play: out of the active list, its carried gems destroyed, a boss's object
    // destroyed, any other deactivated into the pool. A monster already in the pool stays there
    // once.
    virtual void EvKillMonster(Monster* monster);
    // A boss starts its death animation: from the active list to the dying list.
    void EvMonsterStartDying(Monster* monster);
    // A boss's death animation has ended: out of the dying list.
    void EvMonsterEndDying(Monster* monster);
    // Forgets a monster whose object is being destroyed.
    void ForgetMonster(Monster* monster);

    // ---- the clock ----
    // Every monster active when the walk begins gets exactly one logic step, in list order, then
    // every dying boss; a monster that leaves its list during the walk is skipped from then on,
    // and nobody else misses a step or gets two.
    virtual void UpdateMonsters();
    // Every active monster's drawing.
    virtual void DrawMonsters();

    // ---- range queries (active monsters; x and z only) ----
    // A monster is in range when the squared distance from its Position is strictly below
    // (its Radius + fRange) squared. Results keep the active list's order.
    //
    // Inside a logic sub-step's two events (after the monsters' walk, when nothing moves them
    // but a hit), with many monsters active, the range and segment queries look only at the
    // monsters filed near the question in a grid of the monsters' ground positions, built at the
    // first query after the walk and again after any change of the active list; each candidate is
    // then tested exactly as above. Elsewhere (during the walk, in frame updates, in tests that
    // move monsters by hand) and with few monsters every active monster is tested. Either way the
    // answer is the same.
    void GetMonstersInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange) const;
    void GetMonstersInRangePoint(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                 float fRange) const;
    // Only monsters that have not passed the gem ring.
    void GetMonstersInRangeNotPaseedHealthpool(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                               float fRange) const;
    // Then sorted furthest along the path first (no fixed order among equal positions).
    void GetMonstersInRangeSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos,
                                  float fRange) const;
    // Only the monsters the tower may target, sorted the same way.
    void GetMonstersInRangeSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                                  const Tower* coTower) const;
    // The first monster the sorted answer above would hold (null when none), without listing the
    // rest: the one furthest along its path, found in one pass; only when several share that
    // place (or a place is not a number) is the whole answer sorted, in the caller's list, to
    // pick it. The list is left empty.
    Monster* GetFirstMonsterInRangeSorted(std::vector<CMonsterDistPair>& vScratch, const engine::Vector3& vPos,
                                          float fRange) const;
    // The monsters GetMonstersInRangeSorted lists, in its order. Taken from the grid, each comes
    // with its copy, and the grid's build the copies belong to is returned: they are the monsters'
    // own values, and may be read, while CopiesStand(build). Otherwise (no grid now, or monsters
    // in range that share a path place) the monsters come without copies and 0 is returned.
    unsigned long long GetMonstersInRangeSortedCopies(std::vector<CMonsterInReach>& vObjList,
                                                      const engine::Vector3& vPos, float fRange) const;
    // Whether the grid's build still stands: no list change and no walk since.
    bool CopiesStand(unsigned long long build) const { return build != 0 && m_bGridBuilt && build == m_nGridBuild; }
    // Whether the queries are answered from the grid now (for tests and benchmarks).
    bool UsesGridNow() const { return GridWindowOpen() && m_bGridBuilt; }
    // Whether a monster the tower may target is in range.
    bool IstMonsterInRange(const engine::Vector3& vPos, float fRange, const Tower* coTower) const;
    // The targetable monster in range furthest along its path (the first entered among equal
    // positions); none when nothing qualifies.
    Monster* GetMonsterInRangeClosestToEndPath(const engine::Vector3& vPos, float fRange, const Tower* coTower) const;

    // ---- segment queries ----
    // Every active monster whose ground circle (centre Position, radius Radius) meets the segment,
    // edge included; distances 0.
    void GetMonstersRayCollision(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vRayStart,
                                 const engine::Vector3& vRayEnd) const;
    // Whether a monster of the given list meets the segment.
    bool CheckMonstersRayCollision(const std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vRayStart,
                                   const engine::Vector3& vRayEnd) const;
    // The circle test on the x and z of the three points.
    static bool CircleLineSegmentIntersection(const engine::Vector3& P1, const engine::Vector3& P2,
                                              const engine::Vector3& Center, float fRadius);
    // True when the nearest point of segment p1-p2 is at most r from c; a zero-length segment is
    // its start point.
    static bool IntersectCircleSegment(const engine::Vector2& c, float r, const engine::Vector2& p1,
                                       const engine::Vector2& p2);
    // The point of segment A-B nearest the centre; (0, 0) and an error for a zero-length segment.
    static engine::Vector2 ClosestPoint(const engine::Vector2& vPosA, const engine::Vector2& vPosB,
                                        const engine::Vector2& vCenter);

    // ---- other queries ----
    // The active monster nearest in 3D (y counts), the first on ties; none for no monster.
    Monster* GetClosestMonster(const engine::Vector3& vPos) const;
    // The nearest (3D) active monster that has passed the gem ring and carries no gem, closer
    // than the bound; none when nothing qualifies.
    Monster* GetClosestMonsterWithoutGem(const engine::Vector3& vPos) const;
    Monster* GetRandMonster() const;
    void SortMonstersByZ();

    // ---- the stage ----
    // Every monster out of play: the pool holds every ordinary monster object, bosses are
    // destroyed, the active and dying lists are empty.
    virtual void RestartStage();
    void EvGamePaused(bool bPaused);
    // Every active monster gets the cloud slow; the achievements hear how many.
    void EvPowerupSlow(float fSlowTime, float fSlowValue);
    // Every active monster is hit with the power.
    void EvEarthquake(float fPower);
    // Passes the end of the stage to every active monster (dying bosses are not told).
    virtual void EvEndGame();
    // The snapshot: "NumOfMonsters" and every active monster under "ActiveMoster" + index.
    void SaveGame() const;
    // Restores the saved monsters through their waves; a missing or unreadable record is skipped.
    void Load();

    // ---- reads ----
    // Active monsters (dying bosses not counted).
    virtual int NumMonsters() const { return static_cast<int>(m_vMonsterList.size()); }
    // Bosses playing their death animation.
    virtual int NumMonstersDying() const { return static_cast<int>(m_vMonsterDyingList.size()); }
    bool StartFinished() const { return m_bStartFinished; }
    const std::vector<Monster*>& MonsterList() const { return m_vMonsterList; }
    const std::vector<Monster*>& MonsterNotActiveList() const { return m_vMonsterNotActiveList; }
    const std::vector<Monster*>& MonsterDyingList() const { return m_vMonsterDyingList; }

protected:
    bool m_bStartFinished = false;

private:
    // A template's object, made once inside an inactive holder so it never wakes: the editor
    // values a pooled monster is reset from.
    engine::GameObject* Prototype(const std::string& templateName);
    // The grid's copies stand furthest along the path first (places that are not numbers last),
    // and the grid files them in that order: a monster's rank is its place there.
    using Seen = CMonsterCopy;
    // What a question reads of each monster the grid's cells hand it: the copy's ground position
    // and radius and its rank, in the grid's filing order, so a cell's monsters are one run.
    struct Near {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        uint32_t rank = 0;
    };
    static bool InRangeXZ(float x, float z, float radius, const engine::Vector3& vPos, float fRange, float& outDist);
    static bool InRange(const Monster& m, const engine::Vector3& vPos, float fRange, float& outDist);
    static bool InRange(const Seen& s, const engine::Vector3& vPos, float fRange, float& outDist);
    static bool InRange(const Near& s, const engine::Vector3& vPos, float fRange, float& outDist);
    // The grid's copy of the monster of that rank (checked against the monster in builds with
    // assertions).
    const Seen& SeenAt(uint32_t rank) const;
    // Marks the rank (or the list place) of a monster a question keeps, with its distance.
    void Mark(std::vector<uint64_t>& marks, uint32_t at, uint32_t rank, float fDist) const;
    // Appends the marked monsters in the order of the marks (ranks: furthest first; list places:
    // the active list's order) and clears the marks. False when two of them share a path place
    // (or one has a place that is not a number), for a walk by rank.
    template <bool kByRank>
    bool TakeMarked(std::vector<uint64_t>& marks, std::vector<CMonsterDistPair>& vObjList) const;
    // The same, handing emit(rank, copy) each marked monster in turn.
    template <bool kByRank, typename Emit>
    bool TakeMarkedBy(std::vector<uint64_t>& marks, Emit&& emit) const;
    // Marks by rank the candidates of m_NearBox in range that pass test(monster), with their
    // distances; whether any.
    template <typename Test>
    bool MarkInRangeByRank(const engine::Vector3& vPos, float fRange, Test&& test) const;
    // The grid's box around the active monsters that may be within fRange of the point (plus
    // their radius), into m_NearBox; false when the grid may not be used now (then every monster
    // counts).
    bool NearCandidates(const engine::Vector3& vPos, float fRange) const;
    // The same for a segment (the monsters whose ground circle may meet it).
    bool NearSegmentCandidates(const engine::Vector3& vStart, const engine::Vector3& vEnd) const;
    // Whether the monsters stand still for range questions now: from the walk's end to the end of
    // the sub-step's late event.
    bool GridWindowOpen() const;
    // Whether the grid answers this question; builds it when the active list changed since it was
    // built. Few monsters are always scanned; the first questions of a sub-step are scanned unless
    // the last sub-step asked many.
    bool GridUsable() const;
    // Copies the active monsters and files them in the grid.
    void BuildGrid() const;
    // The active list changed: the grid is built again when next asked.
    void ListChanged() {
        m_bGridBuilt = false;
        ++m_nListVersion;
    }
    // Calls visit(near) for each monster filed in the cells of m_NearBox (some of them outside
    // the box), in the grid's order, and for each monster the grid could not file, until visit
    // returns false; false when it stopped.
    template <typename Visit>
    bool ForEachNear(Visit&& visit) const {
        const Near* near = m_vNear.data();
        const auto run = [&](uint32_t begin, uint32_t end) {
            for (uint32_t k = begin; k < end; ++k)
                if (!visit(near[k])) return false;
            return true;
        };
        return m_Grid.ForEachRun(m_NearBox.minX, m_NearBox.minZ, m_NearBox.maxX, m_NearBox.maxZ, run) &&
               run(static_cast<uint32_t>(m_Grid.filed()), static_cast<uint32_t>(m_vNear.size()));
    }
    // Checks (in builds with assertions) that the box leaves out only monsters that fail
    // inside(monster).
    template <typename Inside>
    void CheckNearBox(Inside&& inside) const;
    // The candidates of m_NearBox that pass test(seen, distance), in active list order.
    template <typename Test>
    void CollectNear(std::vector<CMonsterDistPair>& vObjList, Test&& test) const;
    // Every active monster in range that passes test(monster), appended in active list order.
    template <typename Test>
    void ScanInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                     Test&& test) const;
    // The monsters in range that pass test(monster), the same way.
    template <typename Test>
    void CollectInRange(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                        Test&& test) const;
    // The monsters in range that pass test(monster), furthest along the path first, exactly as
    // sorting them from the active list's order would give.
    template <typename Test>
    void CollectSorted(std::vector<CMonsterDistPair>& vObjList, const engine::Vector3& vPos, float fRange,
                       Test&& test) const;
    // The tower's colour rule (Tower::CheckTarget); no tower targets nothing.
    static bool MayTarget(const Tower* coTower, const Monster& m);
    static bool IsBossObject(const Monster& m);
    void Walk(std::vector<Monster*>& list, bool dying);
    void ReportSlowed(int nNumMonsterSlowed);
    void LeavePlay(Monster* monster);
    static void EraseFirst(std::vector<Monster*>& list, const Monster* monster);

    std::vector<Monster*> m_vMonsterList;
    std::vector<Monster*> m_vMonsterNotActiveList;
    std::vector<Monster*> m_vMonsterDyingList;
    std::vector<Monster*> m_vWalk; // the walk's copy of a list, reused
    // The grid of the active monsters' ground positions (index = place in m_vMonsterList), the
    // smallest and largest radius when it was built, and the raise serial at the walk's end.
    mutable engine::PointGrid m_Grid;
    mutable bool m_bGridBuilt = false;
    // Counts the grid's builds (0: none yet).
    mutable unsigned long long m_nGridBuild = 0;
    // The sorted answer a copies question falls back to.
    mutable std::vector<CMonsterDistPair> m_vSortedScratch;
    mutable float m_fGridMinRadius = 0.0f;
    mutable float m_fGridMaxRadius = 0.0f;
    // Range questions asked in this sub-step and in the one before; the walk they were counted for.
    mutable unsigned m_nGridQueries = 0;
    mutable unsigned m_nGridQueriesBefore = 0;
    mutable unsigned long long m_nGridQueriesWalk = 0;
    struct GridBox {
        float minX = 0.0f;
        float minZ = 0.0f;
        float maxX = 0.0f;
        float maxZ = 0.0f;
    };
    mutable GridBox m_NearBox;
    mutable std::vector<Seen> m_vSeen;
    // The copies in the grid's filing order, then those it could not file.
    mutable std::vector<Near> m_vNear;
    // The build's copies in list order, and their sort keys (path place key, then list place).
    mutable std::vector<Seen> m_vSeenByList;
    mutable std::vector<uint64_t> m_vRankKeys;
    // Changes whenever the active list does; the list's change the copies were made at.
    unsigned long long m_nListVersion = 0;
    mutable unsigned long long m_nSeenListVersion = ~0ull;
    // The rank of each list place; a question's squared distance by rank; the marks of a question
    // by rank and by list place (one bit each, all clear between questions).
    mutable std::vector<uint32_t> m_vRankOf;
    mutable std::vector<float> m_vDistOf;
    mutable std::vector<uint64_t> m_vRankMarks;
    mutable std::vector<uint64_t> m_vListMarks;
    unsigned long long m_nWalkEndSerial = 0;
    bool m_bWalkEnded = false;
    mySortDistClass m_SortDist;
    mySortZClass m_SortZ;
    engine::Handle<engine::GameObject> m_GOPrototypes;
    std::vector<std::pair<std::string, engine::Handle<engine::GameObject>>> m_vPrototypes;
};

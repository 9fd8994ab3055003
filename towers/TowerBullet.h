#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "effects/FxManager.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

// The plain projectile of most towers: it flies in a straight line at a constant speed to the point
// where its target stood when it was made (it does not follow the target) and hits the first
// monster it touches there or on the way, if that monster is of its tower's colour.
//
// Flight (logic tick): speed x step time along the unit direction, landing exactly on the end
// point. Hit test (late tick): the monsters within the flight radius (the x half-extent of the
// flight object's world bounds), furthest along the path first; only the first is looked at, so a
// monster of the other colour in front shields the rest, and a shot that has arrived waits at its
// point until nothing is in reach (then it explodes or ends) or a monster of its colour comes first.
//
// The weapon's BulletActiveTime decides what a hit is:
//  - 0 (or less): one blow at full power with the weapon's slow and the monster's hit sound; the
//    shot ends. A shot that arrives without a hit ends without damage.
//  - above 0: the contact blow at full power (no slow, no sound), then the shot jumps onto the
//    monster and explodes (as it does on arriving without a hit): a sphere growing to its full size
//    over TimeExplosionScale seconds that, on every late tick while the active time lasts, hits every
//    monster of the tower's colour inside it with power / active time x step time x (1 - d / (R + r))
//    (d the distance to the monster, R the explosion radius, r the monster's radius; never below 0).
//    The first explosion hit on a monster also slows it and plays its hit sound.
//
// When the flight ends the flight effect is switched off and the die effect emitted; the removed
// shot lingers, drawing only its flight effect's last particles and its trail, for as long as they
// need (the longest particle life, TrailLifeTime). Template errors are logged when met: no flight object ("Nie
// ustawiono obiektu dla pocisku poruszajacego sie", the shot has no flight radius and hits nothing in flight), no
// explosion object for a shot that explodes ("Obiekt exploduje a nie ma ustawionego obiektu ekspolozji", no fall-off),
// a trail without "Laser_Start" / "Laser_End" ("Nie znalazl konca lub poczatku", no trail).
class TowerBullet : public TowerBulletBase {
public:
    static constexpr const char* kNoMovingObjectError = "Nie ustawiono obiektu dla pocisku poruszajacego sie";
    static constexpr const char* kNoExplodingObjectError = "Obiekt exploduje a nie ma ustawionego obiektu ekspolozji";
    static constexpr const char* kNoTrailEndsError = "Nie znalazl konca lub poczatku";
    static constexpr const char* kTrailStartName = "Laser_Start";
    static constexpr const char* kTrailEndName = "Laser_End";

    // ---- designer-set ----
    std::shared_ptr<engine::Template> FxFly;
    std::shared_ptr<engine::Template> ObjMoving;
    std::shared_ptr<engine::Template> ObjExploding;
    // Seconds over which the explosion grows; counted down while it grows. 0: full size at once.
    float TimeExplosionScale = 0.0f;
    std::shared_ptr<engine::Template> ObjectTrail;
    float TrailLifeTime = 1.0f;
    FxManager::EFxId _FxDie = FxManager::NONE;
    bool _PlayFxEnemyHit = true;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void OnDestroy() override;
    void UpdateExploding() override;
    void UpdateMoving() override;
    void CheckHitMoving() override;
    void CheckHitExploding() override;
    // Final: an explosion's blows dealt from the grid's copies follow these three exactly.
    float GetPower(Monster* monster) final;
    void HitMonster(Monster* monster, bool bHitFirstTime) final;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;
    virtual void OnHitMoving(Monster* monster);
    virtual void OnHitExploding(Monster* monster, bool bHitFirstTime) final;

    // ---- reads ----
    float Slow() const { return m_fSlow; }
    void SetSlow(float f) { m_fSlow = f; }
    float SlowTime() const { return m_fSlowTime; }
    void SetSlowTime(float f) { m_fSlowTime = f; }
    // The explosion's radius (x half-extent of its object's world bounds); 0 without one.
    float GetExplosionRadius() const;
    // The flight radius (x half-extent of the flight object's world bounds); 0 without one.
    float GetFlightRadius() const;
    float BulletActiveTime() const { return m_fBulletActiveTime; }
    float CurrentScale() const { return m_fCurrentScale; }
    bool ReachedEnd() const { return m_bReachEndMoving; }
    // Distinct monsters found inside the explosion so far (any colour; 0 once the shot is removed).
    int NumHitMonsters() const { return m_nHits; }
    engine::GameObject* GOTrail() const { return m_GOTrail.Get(); }
    engine::GameObject* GOFxFly() const { return m_GOFxFly.Get(); }
    engine::GameObject* GOMovingObj() const { return m_GOMovingObj.Get(); }
    engine::GameObject* GOExplodingObj() const { return m_GOExplodingObj.Get(); }

protected:
    void OnReuse() override;
    void OnRelease() override;
    float LingerTime() const override;
    // The point form's steps shared with the mortar: parent, end and start points, direction,
    // the weapon's values, the trail; the start-to-end distance.
    float InitBulletPoint(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower);
    // Ends of the trail: the end object at the shot, the start object at the start point.
    void UpdateTrail();
    void InitExplosion();
    // The trail and explosion objects, made the first time they are asked for (null when the
    // template names none or it cannot be made).
    engine::GameObject* TrailObject();
    engine::GameObject* ExplosionObject();
    void PrepareSpare() override;
    void OnPark() override;
    // The end of a flight: the flight effect off, the trail's ends updated once more, the die
    // effect.
    void EndFlight();
    void EnableFxFly(bool enable_fx);
    void EmitFXDie();
    // Whether the monster is already in the explosion's list; adds it when not.
    bool NoteHit(Monster* monster);
    bool NoteHit(uint32_t serial, uint32_t stamp) {
        // Inline, the common blow: a monster older than the list, whose serial's bit is set.
        if (serial < m_Hits.stamps.size() && (m_Hits.bits[serial >> 6] >> (serial & 63u) & 1u) &&
            m_Hits.OlderThanList(stamp))
            return false;
        return NoteNewHit(serial, stamp);
    }
    // NoteHit for every other case.
    bool NoteNewHit(uint32_t serial, uint32_t stamp);
    // The blow of the tick being dealt on a monster at `at` with that radius.
    float TickPower(const engine::Vector3& at, float radius) const;
    // HitMonster with the power power() gives.
    template <typename Power>
    void Strike(Monster& monster, bool bHitFirstTime, Power&& power);
    // OnHitExploding for a monster in reach, from its copy's values: the tower's colour rule is
    // asked of the copy's colour, so a monster of another colour is not read.
    void HitFromCopy(const MonsterManager::CMonsterCopy& copy, bool bHitFirstTime);

    // A renderer's world half-width along x, kept while nothing but positions change: its mesh's
    // box and the rotation and scale of every transform from its object up to the root are
    // compared with those it was worked out for (a flight only moves the shot), up to the first
    // transform whose version has not moved since (nothing above it has changed either); while
    // the renderer transform's shape version stays as it was when they were last found the same,
    // they are not compared again. The chain of transforms is kept apart (HalfWidthChain), away
    // from the fields every tick reads.
    struct HalfWidthChain;
    //
    // The renderer is known by its handle's id, and a renderer found to be a plain MeshRenderer has
    // that class's own drawMesh called directly: a tick reads neither its vtable pointer nor its
    // id, which share a cache line apart from its mesh.
    class HalfWidthCache {
    public:
        float Get(const engine::Handle<engine::MeshRenderer>& handle, HalfWidthChain& chain);
        void Reset() { m_bValid = false; }

    private:
        // The renderer it was worked out for, by id (a freed renderer's place may be taken by
        // another), and that renderer's transform, which stays its own for its whole life.
        engine::ObjectId m_RendererId;
        const engine::Transform* m_pOwn = nullptr;
        // The renderer transform's shape version when the chain was last found the same.
        uint64_t m_nShapeVersion = 0;
        engine::Vector3 m_vBoundsCenter;
        engine::Vector3 m_vBoundsExtents;
        float m_fValue = 0.0f;
        bool m_bValid = false;
        // Whether that renderer is a MeshRenderer and no class derived from it (beside the other
        // flag: the renderer's handle follows the cache in the same cache line).
        bool m_bPlain = false;
    };
    struct HalfWidthChain {
        struct Link {
            const engine::Transform* transform = nullptr;
            uint64_t version = 0;
            engine::Quaternion rotation;
            engine::Vector3 scale;
        };
        // Deeper chains are not kept (the value is worked out on every call).
        static constexpr size_t kRoom = 8;
        std::array<Link, kRoom> links{};
        size_t n = 0;
    };
    // The monsters the explosion has hit: by monster hit serial, the life stamp the monster had
    // when it was first hit (0: none), and how many distinct monsters that makes. A blow reads one
    // number at a place known from the monster, however many the explosion has hit. Only an
    // explosion needs the list: it takes one (with the room it grew to) from a class-wide stack
    // when it begins and gives it back, emptied, when the shot is removed, so a busy fight keeps
    // as many lists as explosions it has had at once and stops allocating once they have grown.
    //
    // A bit a serial says whether a monster holding it was hit at all; its stamp is read only for
    // a monster whose life began after the list was taken (one made or handed out again since):
    // any other monster has held its serial since before the list was taken, so a hit on that
    // serial was a hit on it. A tick then reads the one line of bits, not a stamp a monster.
    struct HitList {
        // Empty: no list taken.
        std::vector<uint32_t> stamps;
        // One bit a serial; a stamp counts only while its bit is set.
        std::vector<uint64_t> bits;
        bool used = false;
        // The last life stamp handed out when the list was taken, and the count of stamps handed
        // out up to which every stamp since is above it (the count goes round past 0 no sooner).
        uint32_t lastStamp = 0;
        uint64_t madeLimit = 0;
        // Room for every hit serial in use (never less than one entry).
        void Fit();
        // Every monster unhit again.
        void Empty();
        // Notes the life stamps handed out so far, as the list is taken.
        void Began() {
            lastStamp = Monster::LastLifeStamp();
            madeLimit = Monster::LifeStampsMade() + (uint64_t{0xFFFFFFFFu} - lastStamp);
        }
        // Whether the life of that stamp began before the list was taken: the stamps handed out
        // since are all above lastStamp until the count reaches madeLimit.
        bool OlderThanList(uint32_t stamp) const {
            return stamp <= lastStamp && Monster::LifeStampsMade() <= madeLimit;
        }
    };
    // Takes a list for an explosion (a spare one when the stack holds some); gives it back.
    void TakeHitList();
    void GiveBackHitList();

    // The fields are laid out by use, each group starting a cache line: a flight tick reads the
    // first line, its hit test the second too, an explosion tick the first and the next ones; the
    // rest is read when a shot is made, ends or is removed.
    // ---- flight ----
    alignas(64) float m_fBulletSpeed = 1.0f;
    // The transforms of m_GOStartTrail and m_GOEndTrail (they live and go with their objects), so
    // a tick reads no object.
    engine::Handle<engine::Transform> m_TrailStart;
    engine::Handle<engine::Transform> m_TrailEnd;
    // Where UpdateTrail last placed the trail's start, and the start's version just after (0: not
    // placed since the flight began).
    engine::Vector3 m_vTrailStartAt;
    uint64_t m_nTrailStartVersion = 0;
    bool m_bReachEndMoving = false;
    bool m_bIsKilled = false;
    // The flight effect and the trail linger after the flight.
    bool m_bFxFlyLingers = false;
    bool m_bTrailLingers = false;
    // ---- the flight's hit test ----
    alignas(64) mutable HalfWidthCache m_FlightWidth;
    engine::Handle<engine::MeshRenderer> m_COMeshObjMoving;
    // ---- explosion ----
    alignas(64) mutable HalfWidthCache m_ExplosionWidth;
    float m_fBulletActiveTime = 1.0f;
    float m_fDeltaScale = 0.0f;
    float m_fCurrentScale = 1.0f;
    engine::Handle<engine::MeshRenderer> m_COMeshObjExploding;
    HitList m_Hits;
    int m_nHits = 0;
    float m_fBulletScaleRadius = 1.0f;
    float m_fSlow = 0.0f;
    float m_fSlowTime = 0.0f;
    // While one tick's blows are dealt: the explosion's radius (-1 otherwise), its centre, the
    // power of a blow at the centre, whether it has an explosion object and the tower it fires
    // for.
    const Tower* m_pHitTower = nullptr;
    float m_fHitRadius = -1.0f;
    engine::Vector3 m_vHitCentre;
    float m_fHitPower = 0.0f;
    bool m_bHitBoom = false;
    // ---- made, ended, removed ----
    engine::Vector3 m_vBasicScale;
    engine::Handle<engine::GameObject> m_GOTrail;
    engine::Handle<engine::GameObject> m_GOStartTrail;
    engine::Handle<engine::GameObject> m_GOEndTrail;
    engine::Handle<engine::GameObject> m_GOFxFly;
    std::vector<engine::Handle<engine::ParticleSystem>> m_FxFly;
    engine::Handle<engine::GameObject> m_GOMovingObj;
    engine::Handle<engine::GameObject> m_GOExplodingObj;
    // The trail's renderers, found once when the trail is made (a reused shot clears them).
    std::vector<engine::Handle<engine::TrailRenderer>> m_vTrailRenderers;
    // TimeExplosionScale as the template gave it (the explosion counts it down).
    float m_fTimeExplosionScaleSet = 0.0f;
    mutable HalfWidthChain m_FlightChain;
    mutable HalfWidthChain m_ExplosionChain;

    // The monsters a hit test found; shared, as a test reads it only until its blows are struck.
    static inline std::vector<MonsterManager::CMonsterDistPair> s_vFound;
    static inline std::vector<MonsterManager::CMonsterInReach> s_vInReach;
    // Room new hit lists start with, in monsters alive at once.
    static constexpr size_t kHitRoom = 512;
    // Hit lists no explosion holds now, and the most the stack keeps.
    static inline std::vector<HitList> s_vSpareHits;
    static constexpr size_t kSpareHitsRoom = 1024;
    // Lists made so far; a dry stack grows by this share of them, at least kMinSpareHits.
    static inline size_t s_nHitListsMade = 0;
    static constexpr size_t kSpareHitsShare = 4;
    static constexpr size_t kMinSpareHits = 2;
};

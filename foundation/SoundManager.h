#pragma once
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "foundation/SfxData.h"

namespace engine {
class TypeBuilder;
}

// The scene's pooled one-shot sound effects. Each effect has an identifier and one row in the
// table `Sounds` (SfxData) naming the template of its audio source; sources are made on demand
// under this object and reused, at most MaxInstances per effect, so a burst of plays never makes
// more than a fixed number of sources and an effect that never plays makes none. The object also
// bears the tag "SoundManager" (ManagedSound looks for it).
//
// An identifier without a row, a row whose template gives no source, and a second row of an
// identifier (the first is kept) are each logged once and then ignored. SILENCE plays nothing and
// needs no row. While `_Enabled` is false plays are ignored; stops still work. The calls are
// virtual so a test can stand in for the manager. Main thread only.
class SoundManager : public engine::Component {
public:
    enum ESoundID {
        DADDY_NORMAL_ENTER_STAGE = 0,
        DADDY_FAST_ENTER_STAGE = 1,
        DADDY_SLOW_ENTER_STAGE = 2,
        TOWER_DROP = 3,
        TOWER_SHOOT_RED_SLOW = 4,
        TOWER_SHOOT_RED_BLUE = 5,
        TOWER_SHOOT_RED_GASS = 6,
        TOWER_SHOOT_BLUE_V_FAST = 7,
        TOWER_SHOOT_BLUE_TESLA = 8,
        TOWER_SHOOT_BLUE_LASER = 9,
        ENEMY_NORMAL_HIT = 10,
        ENEMY_FAST_HIT = 11,
        ENEMY_SLOW_HIT = 12,
        ENEMY_BOSS_HIT = 13,
        ENEMY_BOSS_LAUGH = 14,
        ENEMY_NORMAL_DIE = 15,
        ENEMY_FAST_DIE = 16,
        ENEMY_SLOW_DIE = 17,
        ENEMY_BOSS_DIE = 18,
        STAGE_LOST = 19,
        STAGE_WIN = 20,
        STAGE_PERFECT_WIN = 21,
        STAGE_COIN_DROP = 22,
        STAGE_COIN_TAKE = 23,
        STAGE_GEM_TAKE = 24,
        STAGE_TOWER_MENU_SHOW = 25,
        PLANET_DIPLODOK_TURN = 26,
        TOWER_UPGRADE = 27,
        START_POWER_UP = 28,
        GEM_TAKE_MONSTER = 29,
        ENEMY_BOSS_HIT_2 = 30,
        ENEMY_BOSS_HIT_3 = 31,
        TOWER_SHOOT_TWIN = 32,
        GENERAL_BORN = 33,
        GENERAL_UPGRADE = 34,
        DADDY_NORMAL_WALK = 35,
        DADDY_FAST_WALK = 36,
        DADDY_SLOW_WALK = 37,
        TOWER_PLACE_SHOW = 38,
        TOWER_BORN = 39,
        POWERUP_TAKE = 40,
        GEM_DROPED = 41,
        STAGE_MENU_TOWER_NOT_ACTIVE = 42,
        STAGE_MENU_TOWER_ACTIVE = 43,
        STAGE_MENU_TOWER_JUST_ACTIVE = 44,
        STAGE_POWERUP_DROP = 45,
        POWERUP_START_EARTHQUAKE = 46,
        METEOR_HIT_GROUND = 47,
        DADDY_LEFT_LEG = 48,
        DADDY_RIGHT_LEG = 49,
        SILENCE = 50,
        BOSS_LEFT_LEG = 51,
        BOSS_RIGHT_LEG = 52,
        TOWER_SELL = 53,
        RENIFER_HIT = 54,
        MONSTER_CREATE = 55
    };
    static constexpr int kNumSoundIDs = 56;
    static constexpr const char* kTag = "SoundManager";

    // The sound manager of the running scene; reads null once it is gone.
    static inline engine::Handle<SoundManager> instance;

    // While false, plays are ignored.
    bool _Enabled = true;
    // The effect table.
    std::vector<SfxData> Sounds;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Plays the effect once (SILENCE plays nothing).
    virtual void PlaySound(ESoundID eSoundID);
    // The same with the chosen source's pitch set first.
    virtual void PlaySound(ESoundID eSoundID, float fPitch);
    // Stops the oldest playing source of the effect.
    virtual void StopSound(ESoundID eSoundID);
    // Stops every source of the effect.
    virtual void StopSounds(ESoundID eSoundID);
    // Stops every source of every effect, in table order.
    virtual void StopAllSounds();

    // The row of the identifier; null (logged once per identifier) when it has none.
    SfxData* FindRow(ESoundID eSoundID);
    // "TOWER_DROP" and so on; "UNKNOWN" for a value that is no identifier.
    static const char* SoundName(ESoundID eSoundID);

private:
    std::unordered_map<int, size_t> m_vHashSounds; // identifier -> index in Sounds
    std::set<int> m_vReported;                     // identifiers logged as having no row
};

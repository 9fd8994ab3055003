#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The scene's pooled one-shot sound effects. This first form holds the identifiers and the calls the
// stage makes; the sound work completes it (the effect table, pooled sources, instance limits). The
// calls are virtual so a test can stand in for the manager.
class SoundManager : public engine::Component {
public:
    enum ESoundID {
        DADDY_NORMAL_ENTER_STAGE = 0, DADDY_FAST_ENTER_STAGE = 1, DADDY_SLOW_ENTER_STAGE = 2, TOWER_DROP = 3,
        TOWER_SHOOT_RED_SLOW = 4, TOWER_SHOOT_RED_BLUE = 5, TOWER_SHOOT_RED_GASS = 6, TOWER_SHOOT_BLUE_V_FAST = 7,
        TOWER_SHOOT_BLUE_TESLA = 8, TOWER_SHOOT_BLUE_LASER = 9, ENEMY_NORMAL_HIT = 10, ENEMY_FAST_HIT = 11,
        ENEMY_SLOW_HIT = 12, ENEMY_BOSS_HIT = 13, ENEMY_BOSS_LAUGH = 14, ENEMY_NORMAL_DIE = 15, ENEMY_FAST_DIE = 16,
        ENEMY_SLOW_DIE = 17, ENEMY_BOSS_DIE = 18, STAGE_LOST = 19, STAGE_WIN = 20, STAGE_PERFECT_WIN = 21,
        STAGE_COIN_DROP = 22, STAGE_COIN_TAKE = 23, STAGE_GEM_TAKE = 24, STAGE_TOWER_MENU_SHOW = 25,
        PLANET_DIPLODOK_TURN = 26, TOWER_UPGRADE = 27, START_POWER_UP = 28, GEM_TAKE_MONSTER = 29,
        ENEMY_BOSS_HIT_2 = 30, ENEMY_BOSS_HIT_3 = 31, TOWER_SHOOT_TWIN = 32, GENERAL_BORN = 33,
        GENERAL_UPGRADE = 34, DADDY_NORMAL_WALK = 35, DADDY_FAST_WALK = 36, DADDY_SLOW_WALK = 37,
        TOWER_PLACE_SHOW = 38, TOWER_BORN = 39, POWERUP_TAKE = 40, GEM_DROPED = 41,
        STAGE_MENU_TOWER_NOT_ACTIVE = 42, STAGE_MENU_TOWER_ACTIVE = 43, STAGE_MENU_TOWER_JUST_ACTIVE = 44,
        STAGE_POWERUP_DROP = 45, POWERUP_START_EARTHQUAKE = 46, METEOR_HIT_GROUND = 47, DADDY_LEFT_LEG = 48,
        DADDY_RIGHT_LEG = 49, SILENCE = 50, BOSS_LEFT_LEG = 51, BOSS_RIGHT_LEG = 52, TOWER_SELL = 53,
        RENIFER_HIT = 54, MONSTER_CREATE = 55
    };

    // The sound manager of the running scene; reads null once it is gone.
    static inline engine::Handle<SoundManager> instance;

    void Awake() override;

    // Plays the effect once (SILENCE plays nothing).
    virtual void PlaySound(ESoundID eSoundID) { (void)eSoundID; }
    // Stops every source of every effect.
    virtual void StopAllSounds() {}
};

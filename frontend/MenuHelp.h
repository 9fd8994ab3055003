#pragma once
#include "engine/core/EnumNames.h"

// The help pages: pictures of newly met enemies and features. This first form holds only the page
// identifiers that the help-picture dialog, the new-enemy button and the stage scripts name; the
// front-end work completes the help menu.
class MenuHelp {
public:
    MenuHelp() = delete;

    enum EUnlockHelp : int {
        HELP_UNLOCK_NOTHING = -1,
        MONSTER_RED_FAST = 0,
        MONSTER_RED_NORMAL = 1,
        MONSTER_RED_SLOW = 2,
        MONSTER_BLUE_FAST = 3,
        MONSTER_BLUE_NORMAL = 4,
        MONSTER_BLUE_SLOW = 5,
        BONUS_COIN = 6,
        BONUS_UPGRADE = 7,
        BONUS_QUAKE = 8,
        BONUS_SLOW = 9,
        BONUS_TORNADO = 10,
        BONUS_METEOR = 11,
        BONUS_STORM = 12,
        BONUS_BUKA = 13,
        TOWER_R = 14,
        TOWER_RB = 15,
        TOWER_B = 16,
        TOWER_BRAIN = 17,
        TOWER_SLOW = 18,
        TOWER_MONEY = 19,
        TOWER_TESLA = 20,
        TOWER_TWIN = 21,
        TOWER_LASER = 22,
        TOWER_GENERAL = 23
    };
    ENGINE_ENUM_NAMES(friend, EUnlockHelp, HELP_UNLOCK_NOTHING, MONSTER_RED_FAST, MONSTER_RED_NORMAL, MONSTER_RED_SLOW,
                      MONSTER_BLUE_FAST, MONSTER_BLUE_NORMAL, MONSTER_BLUE_SLOW, BONUS_COIN, BONUS_UPGRADE, BONUS_QUAKE,
                      BONUS_SLOW, BONUS_TORNADO, BONUS_METEOR, BONUS_STORM, BONUS_BUKA, TOWER_R, TOWER_RB, TOWER_B,
                      TOWER_BRAIN, TOWER_SLOW, TOWER_MONEY, TOWER_TESLA, TOWER_TWIN, TOWER_LASER, TOWER_GENERAL)
    static constexpr int kNumHelpPages = 24;
};

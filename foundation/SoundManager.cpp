#include "foundation/SoundManager.h"

#include <array>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/ManagerInstance.h"

namespace {

constexpr std::array<const char*, SoundManager::kNumSoundIDs> kSoundNames = {"DADDY_NORMAL_ENTER_STAGE",
                                                                             "DADDY_FAST_ENTER_STAGE",
                                                                             "DADDY_SLOW_ENTER_STAGE",
                                                                             "TOWER_DROP",
                                                                             "TOWER_SHOOT_RED_SLOW",
                                                                             "TOWER_SHOOT_RED_BLUE",
                                                                             "TOWER_SHOOT_RED_GASS",
                                                                             "TOWER_SHOOT_BLUE_V_FAST",
                                                                             "TOWER_SHOOT_BLUE_TESLA",
                                                                             "TOWER_SHOOT_BLUE_LASER",
                                                                             "ENEMY_NORMAL_HIT",
                                                                             "ENEMY_FAST_HIT",
                                                                             "ENEMY_SLOW_HIT",
                                                                             "ENEMY_BOSS_HIT",
                                                                             "ENEMY_BOSS_LAUGH",
                                                                             "ENEMY_NORMAL_DIE",
                                                                             "ENEMY_FAST_DIE",
                                                                             "ENEMY_SLOW_DIE",
                                                                             "ENEMY_BOSS_DIE",
                                                                             "STAGE_LOST",
                                                                             "STAGE_WIN",
                                                                             "STAGE_PERFECT_WIN",
                                                                             "STAGE_COIN_DROP",
                                                                             "STAGE_COIN_TAKE",
                                                                             "STAGE_GEM_TAKE",
                                                                             "STAGE_TOWER_MENU_SHOW",
                                                                             "PLANET_DIPLODOK_TURN",
                                                                             "TOWER_UPGRADE",
                                                                             "START_POWER_UP",
                                                                             "GEM_TAKE_MONSTER",
                                                                             "ENEMY_BOSS_HIT_2",
                                                                             "ENEMY_BOSS_HIT_3",
                                                                             "TOWER_SHOOT_TWIN",
                                                                             "GENERAL_BORN",
                                                                             "GENERAL_UPGRADE",
                                                                             "DADDY_NORMAL_WALK",
                                                                             "DADDY_FAST_WALK",
                                                                             "DADDY_SLOW_WALK",
                                                                             "TOWER_PLACE_SHOW",
                                                                             "TOWER_BORN",
                                                                             "POWERUP_TAKE",
                                                                             "GEM_DROPED",
                                                                             "STAGE_MENU_TOWER_NOT_ACTIVE",
                                                                             "STAGE_MENU_TOWER_ACTIVE",
                                                                             "STAGE_MENU_TOWER_JUST_ACTIVE",
                                                                             "STAGE_POWERUP_DROP",
                                                                             "POWERUP_START_EARTHQUAKE",
                                                                             "METEOR_HIT_GROUND",
                                                                             "DADDY_LEFT_LEG",
                                                                             "DADDY_RIGHT_LEG",
                                                                             "SILENCE",
                                                                             "BOSS_LEFT_LEG",
                                                                             "BOSS_RIGHT_LEG",
                                                                             "TOWER_SELL",
                                                                             "RENIFER_HIT",
                                                                             "MONSTER_CREATE"};

} // namespace

void SoundManager::Describe(engine::TypeBuilder& b) {
    b.Field("_Enabled", &SoundManager::_Enabled);
    b.Field("Sounds", &SoundManager::Sounds);
}

const char* SoundManager::SoundName(ESoundID eSoundID) {
    const int id = static_cast<int>(eSoundID);
    return id >= 0 && id < kNumSoundIDs ? kSoundNames[static_cast<size_t>(id)] : "UNKNOWN";
}

void SoundManager::Awake() {
    ManagerInstance::Register(instance, this);
    m_vHashSounds.clear();
    for (size_t i = 0; i < Sounds.size(); ++i) {
        SfxData& row = Sounds[i];
        row.SetOwner(gameObject());
        const ESoundID id = static_cast<ESoundID>(row.SfxId);
        if (row.SfxId < 0 || row.SfxId >= kNumSoundIDs || id == SILENCE) {
            engine::Log::Error("SoundManager: Sounds[" + std::to_string(i) + "] has the identifier " +
                                   std::to_string(row.SfxId) + ", which names no effect; the row is ignored",
                               gameObject());
            continue;
        }
        if (!m_vHashSounds.try_emplace(row.SfxId, i).second)
            engine::Log::Error(std::string("SoundManager: a second row for ") + SoundName(id) + " (Sounds[" +
                                   std::to_string(i) + "]); the first is kept",
                               gameObject());
    }
}

SfxData* SoundManager::FindRow(ESoundID eSoundID) {
    const auto it = m_vHashSounds.find(static_cast<int>(eSoundID));
    if (it != m_vHashSounds.end()) return &Sounds[it->second];
    if (m_vReported.insert(static_cast<int>(eSoundID)).second)
        engine::Log::Error(std::string("SoundManager: no row for the effect ") + SoundName(eSoundID) + " (" +
                               std::to_string(static_cast<int>(eSoundID)) + "); it plays nothing",
                           gameObject());
    return nullptr;
}

void SoundManager::PlaySound(ESoundID eSoundID) {
    if (eSoundID == SILENCE || !_Enabled) return;
    if (SfxData* row = FindRow(eSoundID)) row->Play();
}

void SoundManager::PlaySound(ESoundID eSoundID, float fPitch) {
    if (eSoundID == SILENCE || !_Enabled) return;
    if (SfxData* row = FindRow(eSoundID)) row->Play(fPitch);
}

void SoundManager::StopSound(ESoundID eSoundID) {
    if (eSoundID == SILENCE) return;
    if (SfxData* row = FindRow(eSoundID)) row->StopSound();
}

void SoundManager::StopSounds(ESoundID eSoundID) {
    if (eSoundID == SILENCE) return;
    if (SfxData* row = FindRow(eSoundID)) row->StopAllSounds();
}

void SoundManager::StopAllSounds() {
    for (SfxData& row : Sounds) row.StopAllSounds();
}

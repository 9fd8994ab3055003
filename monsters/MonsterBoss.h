#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "monsters/Monster.h"
#include "foundation/Delegate.h"

namespace engine {
class Animation;
class Material;
class Texture;
} // namespace engine

class GemsPool;
class MyProgressBar;

// The big monster a wave releases after its last sub-wave: a Monster with a 3D body (a renderer
// whose material's main texture shows its condition: normal, slowed, carrying gems), a stunned
// look shown instead of the body, a progress bar over it for its health and an optional death
// animation. It walks its path like any monster but stops at a gem ring and eats the ring's gems
// one by one; when it dies it throws the gems it ate out like coins. It does not shrink with its
// health, is never thrown by a tornado and is destroyed, not pooled, when it leaves play.
//
// Three class-wide events tell the music and the HUD when a boss comes onto the stage, starts
// dying and is gone (dead, or through the hole at the path's end, which counts as no kill).
class MonsterBoss : public Monster {
public:
    using delegateMonsterBoss = Delegate<MonsterBoss*>;

    static constexpr float kBossTeslaTime = 0.3f;
    static constexpr float kBossFxOffset = -0.25f;
    static constexpr int kHitSoundRange = 10; // of which 5 and up pick the second sound
    static constexpr int kSecondHitSoundFrom = 5;

    // The boss has started.
    static inline delegateMonsterBoss EventBossCreated;
    // The boss died and begins its death animation.
    static inline delegateMonsterBoss EventBossStartedDying;
    // The boss is gone: dead (at once without a death animation, else at its end), or left at
    // the path's end.
    static inline delegateMonsterBoss EventBossKilled;

    // ---- designer-set ----
    SoundManager::ESoundID SfxLaugh = SoundManager::ENEMY_BOSS_LAUGH;
    float TimeBtwEating = 1.0f;
    SoundManager::ESoundID _SfxHit1 = SoundManager::DADDY_NORMAL_ENTER_STAGE;
    float _TimeToPlaySfx = 2.0f;
    engine::Handle<engine::GameObject> _AnimDieing;
    engine::Handle<engine::Animation> _BossAnimation;
    std::shared_ptr<engine::Texture> _TextureBossNormal;
    std::shared_ptr<engine::Texture> _TextureBossSlow;
    std::shared_ptr<engine::Texture> _TextureBossGems;
    engine::Handle<engine::GameObject> _HitByLaser;
    engine::Handle<engine::Renderer> _SkinnedMeshEye;

    static void Describe(engine::TypeBuilder& b);
    // Drops every listener of the three events (tests).
    static void ClearEvents();

    // The hit sound to play now: SILENCE while the last one is more recent than _TimeToPlaySfx,
    // otherwise SfxHit or _SfxHit1 at random (and the wait starts again).
    SoundManager::ESoundID sfxHit() override;
    // A stun of 0.3 s, an unscaled reach (it does not change with its health), the monster
    // wake-up, the progress bar found, the laugh, the body material.
    void Awake() override;
    // The monster start-up, then EventBossCreated.
    void Start() override;
    // The monster step; the progress bar then shows target health over Armor.
    void MyLogicUpdate() override;
    // Each eating wait ends with the ring's next gem, or with the walk going on (and a laugh)
    // once the ring is empty; a boss whose target health is 0 dies here.
    void UpdateTakingGems() override;
    // Once the death animation has stopped: the kill is reported, the gems thrown out, the boss
    // leaves play and EventBossKilled.
    void UpdateAnimDie() override;
    // Nothing: a boss's health is not restored.
    void RestoreHealth() override {}
    // Takes any number of gems while walking (or between two eaten gems); a gem lying in a ring
    // stops it to eat the ring.
    bool TakeGem(engine::GameObject* goGem, GemsPool* pool) override;
    // The walk clip's phase: its normalised speed x the step time + t.
    void SetAnimWalkNormalizedTime(float fNormalizedTime) override;
    // Nothing: a boss shows no monster health bar.
    void Draw() override {}
    // Nothing: a boss has no sprite cells.
    void InitUV(int nSpriteID) override { (void)nSpriteID; }
    // Every carried gem is thrown out of the boss like a coin.
    void DropGems() override;
    void EnableTextureSlow(bool bEnable) override;
    void EnableTextureTesla(bool bEnable) override;
    // The gems texture while enabled and carrying a gem, else the normal one.
    void EnableTextureGems(bool bEnable) override;
    // With a death animation: the animation starts, the body and bar hide, the boss moves to the
    // dying list and EventBossStartedDying; without: the monster death, then EventBossKilled.
    void EvKilled() override;

    // ---- reads ----
    float HitSoundTimer() const { return m_fTimer; }
    GemsPool* CurrGemsPool() const;
    MyProgressBar* HealthBar() const;

private:
    void SetMainTexture(const std::shared_ptr<engine::Texture>& texture);

    float m_fTimer = 0.0f; // until a hit sound may play again
    engine::Handle<engine::GameObject> m_GOAnimDying;
    std::shared_ptr<engine::Material> m_COMaterial;
    engine::Handle<MyProgressBar> m_COHealthBar;
    engine::Handle<GemsPool> m_COCurrGemsPool;
};

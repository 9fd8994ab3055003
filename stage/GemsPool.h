#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class TextMesh;
class Transform;
} // namespace engine

class Gem;
class Monster;

// The ring of gems at the end of the monsters' path; each gem is one of the player's lives. The
// gems lie on a flattened circle around the ring object (radius PoolRadius along x, half of it
// along z) and bob along z. Monsters within BSRadius of the ring take gems (a boss only within half
// of it), gems tapped back return to their slot, and a restart refills the ring. The ring also
// shows the player's money as a floating number and switches its end-of-stage effects.
//
// It runs on the logic clock. The stage operations are virtual so a test can stand in for the ring.
class GemsPool : public engine::Component {
public:
    // Bobbing of one thing: its resting depth and its phase in radians (kept in 0..2 pi).
    struct FlowData {
        float m_fBasicZ = 0.0f;
        float m_fOffset = 0.0f;
    };

    // One place of the ring.
    struct PoolSlot {
        FlowData m_Flow;
        engine::Vector3 m_vPosition;
        engine::Handle<engine::GameObject> m_GOGem;
        engine::Handle<Gem> m_COGem;

        engine::GameObject* GOGem() const { return m_GOGem.Get(); }
        // Also takes the object's Gem, or none.
        void SetGOGem(engine::GameObject* go);
        Gem* COGem() const;
    };

    static constexpr int kDefaultGemsNum = 10;
    static constexpr const char* kSlaveGemsName = "SlaveGemsManager";
    static constexpr const char* kFreeGemsName = "FreeGemsManager";
    static constexpr const char* kFxEndGameName = "Particle System - END";
    static constexpr const char* kFxEndGamePerfectName = "Particle System - END-Perfect";
    // The money figure's draw order: above the stage's sprites (coins, gems and items lying on the
    // ring, queue 3100), below the boss's health bar and the power-ups' effects (3200 and up), so
    // the player can always read it.
    static constexpr int kMoneyRenderQueue = 3150;

    // ---- designer-set ----
    std::shared_ptr<engine::Template> PoolGem;
    int GemsNum = kDefaultGemsNum;
    float PoolRadius = 1.0f;
    float MaxAmplitudeFlow = 0.1f;
    float TimeFlow = 2.0f;
    float TextFlowAmplitude = 0.1f;
    float BSRadius = 0.5f;
    // The sound of the n-th gem taken from the ring; at least GemsNum entries.
    std::vector<engine::Handle<engine::AudioSource>> _SfxGemsTaken;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- reads ----
    int NumGemsInThePool() const { return m_nCurrGemsNum; }
    bool StartFinished() const { return m_bStartFinished; }
    int GemsCount() const { return static_cast<int>(m_tPoolSlots.size()); }
    const PoolSlot& Slot(int i) const { return m_tPoolSlots.at(static_cast<size_t>(i)); }
    // The holder of the gems in the ring ("SlaveGemsManager") and of dropped gems
    // ("FreeGemsManager").
    engine::GameObject* GOSlaveGems() const { return m_GOSlaveGems.Get(); }
    engine::GameObject* GOFreeGems() const { return m_GOFreeGems.Get(); }
    // The local scale of a gem lying in the ring; dropped gems get it.
    engine::Vector3 BasicScale() const { return m_vBasicScale; }

    // The lowest slot holding a gem; -1 when none.
    int GetActiveSlot() const;
    // The lowest slot holding no gem; -1 when none.
    int GetFreeSlot() const;

    // ---- gem traffic ----
    // Takes the gem of the lowest occupied slot out of the ring and returns it, playing the sound
    // of that gem's turn; none (and no sound) on an empty ring. The boss eats the ring this way.
    engine::GameObject* TakeGem();
    // Offers the gem of the lowest occupied slot to the monster; when it accepts, the slot is
    // emptied and the count decreased (no sound). True when the monster took it.
    bool TakeGem(Monster* monster);
    // Puts a returning gem back into its slot (the lowest free slot when its own is taken), or with
    // none makes a new gem in the lowest free slot. Does nothing on a full ring.
    void AddGem(engine::GameObject* go_gem);
    // A carrier dropped the gem: it goes under "FreeGemsManager" at the ring's gem scale, FREE.
    void onMonsterDropGem(engine::GameObject* go_gem, Gem* coGem);

    // ---- stage ----
    // Rebuilds the ring for a stage restart: dropped gems back to their slots, new gems for the
    // rest, end effects off.
    virtual void Restart();
    // The end of the stage: the end effects by the lives left.
    virtual void EvEndGame();
    void EnableFxEndGame(bool bEnable);
    void EnableFxEndGamePerfect(bool bEnable);

    // ---- snapshot ----
    // Stores the dropped gems' positions and the ring's count.
    void SaveGame() const;
    // Restores them: dropped gems lie free at their stored places, surplus ring gems are removed.
    void Load();
    // The key prefix of a dropped gem's position: the ring's parent object name + "GemFree" + i.
    std::string FreeGemKey(int i) const;

    void LogicUpdate();

protected:
    bool m_bStartFinished = false;

private:
    // GemsNum empty slots and a full count.
    void MakeSlots();
    // Makes a gem from PoolGem in slot i at its resting position; none without a template.
    engine::GameObject* MakeGem(int slot);
    void PlayTakenSound();
    void UpdateTaking();
    void UpdateFlow(float dt);
    void SetMoneyText(int money);
    static float AdvancePhase(float phase, float step);

    int m_nCurrGemsNum = kDefaultGemsNum;
    int m_nCurrentMoney = 0;
    float m_fFlowSpeed = 0.0f;
    engine::Vector3 m_vBasicScale = engine::Vector3::One();
    engine::Vector3 m_vTextPos;
    std::vector<PoolSlot> m_tPoolSlots;
    // The monsters near the ring this step (kept, so a step allocates nothing once it has grown).
    std::vector<MonsterManager::CMonsterDistPair> m_vFoundMonsters;
    engine::Handle<engine::GameObject> m_GOSlaveGems;
    engine::Handle<engine::GameObject> m_GOFreeGems;
    engine::Handle<engine::TextMesh> m_COTextNumWaves;
    FlowData m_pTextFlowData;
    std::vector<engine::Handle<engine::ParticleSystem>> m_COFxEndGame;
    std::vector<engine::Handle<engine::ParticleSystem>> m_COFxEndGamePerfect;
    bool m_bSubscribed = false;
    bool m_bReportedNoTemplate = false;
    bool m_bReportedShortSfx = false;
};

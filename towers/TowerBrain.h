#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "foundation/Delegate.h"
#include "frontend/StageObj.h"

namespace engine {
class Animation;
class AudioSource;
class GameObject;
class Template;
} // namespace engine
class GuiButtonBrainTower;

// The research building of a stage (one per stage: instance). Holding a tap on it for
// TIME_PRESSED_TO_SHOW_MENU seconds opens the research menu; a bought research button
// (EvButtonBrainTowerClick, after the button took the price) starts the research of the first entry
// of _AvailableTowers still to be researched for that tower. The building then thinks for the
// entry's _ResearchTime, shows the finished button with the eureka picture for 1.5 s and unlocks
// the tower's buy icon in the HUD, raises EventReasearchCompleted with the tower template's name and
// tells the achievements. One research at a time: taps while the menu is open or a research runs
// are ignored.
//
// The research runs on the logic clock in MODE_NORMAL only (it stands still while paused and runs
// faster under fast-forward); the hold of the tap counts frame time, once per frame.
//
// A button whose tower is not (or no longer) on the list to be researched starts nothing (the
// research button asks GetTowerResearchData before it takes the price, so nothing is charged).
class TowerBrain : public StageObj {
public:
    static constexpr float TIME_PRESSED_TO_SHOW_MENU = 0.1f;
    // Seconds the finished research is shown before the tower is unlocked.
    static constexpr float kTimeShowCompleted = 1.5f;
    // How far the finished button moves while it shows the eureka picture.
    static constexpr float kCompletedShift = 32.0f;
    static constexpr const char* kSaveKey = "BrainTower";
    static constexpr const char* kLastButtonKey = "BrainLastButt";
    static constexpr const char* kSecondBrainError = "Moze byc tylko jedna wieza Brain na planszy !!!";
    static constexpr const char* kNoSuchTowerError = "Nie ma takiego typu wiezy !!!!!!!!!";
    static constexpr const char* kIdleClip = "idle";
    static constexpr const char* kThinkClip = "think";

    enum EBrainState : int {
        IDLE = 0,
        PRESSED = 1,
        START_THINKING = 2,
        THINKING = 3,
        FINISHED_THINKING = 4,
        FINISHED_THINKING2 = 5
    };
    ENGINE_ENUM_NAMES(friend, EBrainState, IDLE, PRESSED, START_THINKING, THINKING, FINISHED_THINKING,
                      FINISHED_THINKING2)

    using delegateEvReasearch = Delegate<std::string>;
    // Raised when a research completes, with the researched tower template's object name.
    static inline delegateEvReasearch EventReasearchCompleted;

    struct ResearchData {
        std::shared_ptr<engine::Template> _Tower;
        float _ResearchTime = 1.0f;
        float _ResearchCost = 10.0f;
        bool m_bIsActive = true;

        bool IsActive() const { return m_bIsActive; }
        static void DescribeRecord(engine::RecordBuilder<ResearchData>& b);
    };

    // The saved state.
    struct PrivateData {
        float m_fTimerResearch = 0.0f;
        float m_fResearchTime = 0.0f;
        float m_fTimerShowComleted = 0.0f;
        int m_nResearchIndex = 0;
        EBrainState m_eBrainState = IDLE;
        std::vector<bool> m_tActiveTowers;
        std::vector<std::string> m_tActiveTowersName;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    static inline engine::Handle<TowerBrain> instance;

    // ---- designer-set ----
    engine::Vector2 _StartUvEureka;
    engine::Vector2 _EndUvEureka{1.0f, 1.0f};
    engine::Handle<engine::AudioSource> _SfxShowIcons;
    engine::Handle<engine::AudioSource> _SfxStartThinking;
    engine::Handle<engine::AudioSource> _SfxEndThinking;
    engine::Handle<engine::GameObject> _Tutorial;
    bool _ShowTutorial = false;
    engine::Handle<engine::GameObject> _TowerVector;
    std::vector<ResearchData> _AvailableTowers;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void OnDestroy() override;
    void EvMouseLBClick() override;

    void EvButtonBrainTowerClick(GuiButtonBrainTower* coButton);
    bool IsAvailableTower(const std::shared_ptr<engine::Template>& goTower) const;
    // The entry for the tower still to be researched, or null.
    ResearchData* GetTowerResearchData(const std::shared_ptr<engine::Template>& goTower);
    bool IsActiveTower(const std::shared_ptr<engine::Template>& goTower) const;
    bool IsAvailableTowerAndInit(const std::shared_ptr<engine::Template>& goTower);
    float GetTowerResearchPrice(const std::shared_ptr<engine::Template>& goTower) const;
    void StartResearch(const std::shared_ptr<engine::Template>& goTower, float fTimeResearch);
    // The stage restarts: every entry can be researched again, the state IDLE.
    void RestartStage();
    void ShowTutorial(bool bVisible);
    void Save() const;
    // Restores the saved state; without a readable record nothing changes.
    void Load();

    EBrainState BrainState() const { return m_PrivateData.m_eBrainState; }
    const PrivateData& privateData() const { return m_PrivateData; }
    GuiButtonBrainTower* LastPressedButton() const;

private:
    void LogicUpdate();
    void UpdatePressed();
    void UpdateStartThinking();
    void UpdateThinking();
    void UpdateFinishedThinking();
    void UpdateFinishedThinking2();
    void CrossFade(const char* clip);
    static void PlaySource(const engine::Handle<engine::AudioSource>& source);
    static bool SameTower(const std::shared_ptr<engine::Template>& a, const std::shared_ptr<engine::Template>& b);

    engine::Handle<engine::Animation> m_COAnimation;
    engine::Handle<GuiButtonBrainTower> m_COLastPressedButton;
    PrivateData m_PrivateData;
    float m_fTimePressed = 0.0f;
    long long m_nLastPressedFrame = -1;
    bool m_bSubscribed = false;
};

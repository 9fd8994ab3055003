#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class AudioSource;
class Renderer;
} // namespace engine
class FastGUITextureC;
class MonsterBoss;
class PowerUpStage;
class Wave;

// The HUD's fast-forward button, in the top-left corner of the GUI. Locked and hidden until the
// camera's fly-in ends (and for ever on a bonus stage); then a tap in normal play toggles the speed
// between 1 and the game status's speed-up factor at the end of that frame, showing the
// sped-up picture (`_UvStartNormalSpeed` .. `_UvEndNormalSpeed`, or the atlas cell
// `_CellNormalSpeed`) while it runs fast. A boss starting to die or a power-up item appearing
// brings the speed back to 1; pausing and restarting show the speed-1 picture.
class GUIButtonFastForward : public engine::Component {
public:
    // ---- designer-set ----
    engine::Vector2 _UvStartNormalSpeed;
    engine::Vector2 _UvEndNormalSpeed;
    std::string _CellNormalSpeed;
    engine::Handle<engine::Renderer> _Renderer;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void EvClick();
    void EvClickTouch(int) { EvClick(); }
    // Shows the speed-1 picture (the speed itself is left alone).
    void SetNormalSpeed();
    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked);
    bool BonusStage() const { return m_bBonusStage; }
    void BonusStage(bool b) { m_bBonusStage = b; }
    // The sped-up picture is shown.
    bool ShowsSpeedUp() const { return m_bShowsSpeedUp; }

private:
    void EvCameraZoomOutEnded();
    void EvPausePressed() { SetNormalSpeed(); }
    void EvGameRestart() { SetNormalSpeed(); }
    void EvBossStartedDying(MonsterBoss*);
    void EvPowerUpCreated(PowerUpStage*);
    void ShowPicture(bool bSpeedUp);

    engine::Handle<engine::AudioSource> m_COAudio;
    engine::Handle<FastGUITextureC> m_COFastGUI;
    engine::Vector2 m_vUvStartSpeedUp;
    engine::Vector2 m_vUvEndSpeedUp;
    bool m_bLocked = false;
    bool m_bBonusStage = false;
    bool m_bPassPending = false;
    bool m_bShowsSpeedUp = false;
};

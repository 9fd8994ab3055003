#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "foundation/Delegate.h"

namespace engine {
class AudioSource;
class Renderer;
} // namespace engine

// The HUD's pause button, in the top-right corner of the GUI. A tap in normal play pauses the
// stage, opens the pause menu (which hides this button and shows the darkening), puts the speed
// back to 1, plays its sound and raises EventButtonPressed. Sending the program to the background
// during normal play does the same. Locked, it ignores taps but stays shown.
class GUIButtonPause : public engine::Component {
public:
    using delegateVoid = Delegate<>;
    static inline delegateVoid EventButtonPressed;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void EvClick();
    void EvClickTouch(int) { EvClick(); }
    void HideButton();
    void ShowButton();
    bool Shown() const;
    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked) { m_bLocked = bLocked; }

private:
    engine::Handle<engine::Renderer> m_COMeshObj;
    engine::Handle<engine::AudioSource> m_COAudio;
    bool m_bLocked = false;
};

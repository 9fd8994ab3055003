#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "gui/TDialog.h"

namespace engine {
class TextMesh;
}

// The countdown of a timed bonus stage, as minutes and seconds ("00:30"). It counts the engine's
// frame time down while enabled (it disables itself when it wakes, and again when the time has run
// out), stands still while the stage is paused, and shows the time left rounded up to the next
// whole second, so the last second reads 00:01 and the end 00:00.
class DialogTimer : public TDialog {
public:
    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _TextMesh;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // Sets the time left and shows it cut to whole seconds; does not start the countdown.
    void SetTimer(float fSeconds);
    float TimeLeft() const { return m_fTimer; }
    // Runs or stops the countdown (the component's enabled flag).
    bool Enable() const { return enabled(); }
    void Enable(bool bEnable) { SetEnabled(bEnable); }
    std::string Text() const;

    // "MM:SS" of whole seconds (negative counts as 0).
    static std::string Format(int nSeconds);

private:
    void Show(int nSeconds);
    float m_fTimer = 0.0f;
};

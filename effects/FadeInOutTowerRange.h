#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

// Fades a tower's range circle in and out through the alpha of "_Color" on its renderer's own
// material, in frame time. It wakes hidden (renderer off, component off) on the drag times and
// switches to the drop times at EvOnTowerPlace. Reversals keep the alpha continuous: a fade-in from
// alpha a starts at a x fade-in time, a fade-out at (1 - a) x fade-out time. A circle without its
// renderer (`_COMeshReneder`) is reported at wake and does nothing.
class FadeInOutTowerRange : public engine::Component {
public:
    enum class EState { HIDE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };
    static constexpr float kHoldUntilTold = -1.0f;

    // ---- designer-set ----
    float _TimeActive = 1.0f; // hold time of the tower's timed show
    float _TimeFadeInDrag = 0.25f;
    float _TimeFadeOutDrag = 0.25f;
    float _TimeFadeInDrop = 0.25f;
    float _TimeFadeOutDrop = 1.0f;
    engine::Handle<engine::MeshRenderer> _COMeshReneder;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // Shows and holds until told (restarts the hold when shown; fades back in from fading out).
    void FadeIn();
    // Shows, then holds for fActiveTime seconds once fully shown, then fades out by itself.
    void FadeIn(float fActiveTime);
    // Fades out from shown or fading in (ends hidden, renderer off).
    void FadeOut();
    // Fades out when shown or fading in, otherwise FadeIn().
    void SwitchState();
    // From now on the after-drop fade times are used.
    void EvOnTowerPlace();
    // True exactly while fully shown.
    bool IsVisible() const { return m_eState == EState::ACTIVE; }

    EState state() const { return m_eState; }
    float alpha() const { return m_Color.a; }
    float timer() const { return m_fTimer; }

private:
    void WriteColor();
    void FadeInMessage() { FadeIn(); }

    float m_fTimer = 0.0f;
    EState m_eState = EState::HIDE;
    std::shared_ptr<engine::Material> m_COMaterial;
    engine::Color m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_fTimeActive = kHoldUntilTold;
    float m_fTimeFadeIn = 0.25f;
    float m_fTimeFadeOut = 0.25f;
    bool m_bReady = false; // the renderer was found at wake
};

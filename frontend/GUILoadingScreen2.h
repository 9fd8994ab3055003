#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "foundation/Delegate.h"
#include "foundation/TSingleton.h"

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine
class FastGUITextureC;
class MyProgressBar;

// The loading curtain, which survives scene loads: a full-screen cover with a progress bar and a
// caption, drawn by a camera of its own over everything (layer 31). It drops (fades in) before a
// scene change and lifts (fades out) when the new scene is ready. This form is the least the
// in-stage GUI needs: the front-end work adds the tips, the music fade and the routing through
// "LoadingScreen".
//
// Lifting: the bar is filled, the caption and bar fade for `_PictureFadeTime`, then the cover for
// `_FadeTime` (real seconds); at the end gameplay input is switched on and EvEndFadeOut raised.
// While the curtain fades its component is enabled, otherwise not.
class GUILoadingScreen2 : public TSingleton<GUILoadingScreen2> {
public:
    enum class EState { HIDDEN, VISIBLE, FADE_OUT, FADE_IN, ERROR };
    static constexpr int kLayer = 31;
    static constexpr const char* kErrorText = "Error Downloading Stage!\nTap to return";
    static constexpr const char* kLoadingScene = "LoadingScreen";

    // The curtain has fully lifted.
    static inline Delegate<> EvEndFadeOut;

    float _PictureFadeTime = 0.5f;
    float _FadeTime = 1.0f;

    void Awake() override;
    void Update() override;

    float LoadingProgress() const { return m_fProgress; }
    void LoadingProgress(float fProgress);
    // Fully opaque at once, without fading.
    void SetVisible();
    void ActivateFadeOut();
    // Switches gameplay input off and drops the curtain; then the next scene is loaded.
    virtual void ActivateFadeIn();
    // Shows the error text and waits for a tap, which returns to the main menu.
    void EnableError(const std::string& strError);

    EState State() const { return m_eState; }
    bool IsFadingIn() const { return m_eState == EState::FADE_IN; }
    const std::string& ErrorMessage() const { return m_strError; }

private:
    void Build();
    void SetCover(float fAlpha);
    void SetPicture(float fAlpha);
    void ShowObjects(bool bShow);
    void AfterFadeIn();

    EState m_eState = EState::HIDDEN;
    float m_fTimer = 0.0f;
    float m_fProgress = 0.0f;
    std::string m_strError;
    engine::Handle<FastGUITextureC> m_COCover;
    engine::Handle<engine::TextMesh> m_COCaption;
    engine::Handle<MyProgressBar> m_COBar;
    engine::Handle<engine::GameObject> m_GOView;
};

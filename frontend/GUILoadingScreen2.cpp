/*
 * Builds the curtain's objects once and runs its fades as a small state machine. The public calls
 * set a state, the starting alphas and whether the component is enabled; Update then advances
 * m_fTimer and turns it into alpha for the cover and for the picture, meaning caption and bar
 * together. A finished fade out hides the objects and raises the event, while a finished fade in
 * or a tap on the error goes through AfterFadeIn to the next scene. The parts are held by handles
 * and checked before each use.
 */
#include "frontend/GUILoadingScreen2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/FastGUITextureC.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "gui/MyProgressBar.h"

namespace {
// The curtain's own little world, far from anything a scene places.
const engine::Vector3 kViewPosition(0.0f, -10000.0f, 0.0f);
constexpr float kHalfHeight = 360.0f; // one unit a pixel of a 720-pixel-high window
const engine::Color kCoverColor(0.05f, 0.07f, 0.16f, 1.0f);
constexpr float kBarWidth = 420.0f;
constexpr float kBarHeight = 26.0f;

// Creates an object on the curtain's layer at a position relative to its parent. The layer
// matters: the curtain's camera draws that layer alone, so a part created without it would not
// appear in the curtain.
engine::GameObject* Child(engine::World& world, const char* name, engine::Transform* parent,
                          const engine::Vector3& pos) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->SetLayer(GUILoadingScreen2::kLayer);
    go->transform()->SetLocalPosition(pos);
    return go;
}
} // namespace

void GUILoadingScreen2::Awake() {
    TSingleton<GUILoadingScreen2>::Awake();
    // A second instance stops here, before it is kept across scene loads or builds another camera
    // and cover.
    if (singleton() != this) return;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    Build();
    ShowObjects(false);
    // Disabled until a fade or an error needs Update; the initial state is HIDDEN.
    SetEnabled(false);
}

// Creates the view object and, under it, the camera, cover, caption and bar, so ShowObjects can
// switch them all through the one parent. Called once, from Awake.
void GUILoadingScreen2::Build() {
    engine::World& world = engine::World::Current();
    engine::GameObject* view = Child(world, "CurtainView", transform(), kViewPosition);
    m_GOView = view;
    engine::GameObject* camGo = Child(world, "CurtainCamera", view->transform(), engine::Vector3(0, 0, -100));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kHalfHeight;
    // The camera sits at z -100, so this range takes in z from -99 to 100: the caption and bar at
    // 0 lie in front of the cover at 10.
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 200.0f;
    cam->depth = 100.0f;
    // Nothing is cleared, so the scene already drawn shows through while the cover is translucent.
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->cullingMask = 1 << kLayer;

    const auto skin = engine::Material::Load("GuiSkin");
    engine::GameObject* cover = Child(world, "Cover", view->transform(), engine::Vector3(0, 0, 10));
    cover->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(skin);
    auto* quad = cover->AddComponent<FastGUITextureC>();
    quad->Zaczepienie = FastGUITextureC::eZaczepienie::Center;
    // Far larger than the view, which is 720 units high: 6000 / 720 covers windows up to about 8.3
    // times as wide as high.
    quad->Wymiary = engine::Vector2(6000.0f, 3000.0f);
    quad->SetCell("White");
    m_COCover = quad;

    engine::GameObject* caption = Child(world, "Caption", view->transform(), engine::Vector3(0, 40, 0));
    auto* text = caption->AddComponent<engine::TextMesh>();
    text->SetFont(engine::Font::LoadAsset("DejaVuSans-Bold", m_strError));
    text->SetFontSize(34);
    text->SetCharacterSize(10.0f);
    text->SetAnchor(engine::TextAnchor::MiddleCenter);
    text->SetAlignment(engine::TextAlignment::Center);
    text->SetText("Loading...");
    m_COCaption = text;
    // Drops whatever the font load left here, so ErrorMessage() is empty until EnableError stores
    // a text.
    m_strError.clear();

    // Half of 420 puts the bar's origin at x -210, left of the centre line.
    engine::GameObject* bar = Child(world, "Bar", view->transform(), engine::Vector3(-kBarWidth / 2, -20, 0));
    bar->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Load("GuiBar"));
    auto* progress = bar->AddComponent<MyProgressBar>();
    progress->Wymiary = engine::Vector2(kBarWidth, kBarHeight);
    progress->Value = 0.0f;
    m_COBar = progress;
    SetCover(1.0f);
    SetPicture(1.0f);
}

void GUILoadingScreen2::ShowObjects(bool bShow) {
    if (engine::GameObject* view = m_GOView.Get()) view->SetActive(bShow);
}

// Sets the opacity of the background alone and keeps its colour; 0 is invisible, 1 hides the
// scene.
void GUILoadingScreen2::SetCover(float fAlpha) {
    if (FastGUITextureC* cover = m_COCover.Get()) {
        engine::Color c = kCoverColor;
        c.a = fAlpha;
        cover->UpdateColor(c);
    }
}

void GUILoadingScreen2::SetPicture(float fAlpha) {
    if (engine::TextMesh* text = m_COCaption.Get()) text->SetColor(engine::Color(1.0f, 0.9f, 0.6f, fAlpha));
    if (MyProgressBar* bar = m_COBar.Get())
        if (auto* r = bar->GetComponent<engine::MeshRenderer>())
            r->material()->SetColor(engine::Color(1, 1, 1, fAlpha));
}

// Stores the value as given, without clamping, and keeps it even when the bar no longer exists.
void GUILoadingScreen2::LoadingProgress(float fProgress) {
    m_fProgress = fProgress;
    if (MyProgressBar* bar = m_COBar.Get()) bar->Value = fProgress;
}

// Also cancels a running fade, because disabling the component stops Update from advancing it.
void GUILoadingScreen2::SetVisible() {
    m_eState = EState::VISIBLE;
    ShowObjects(true);
    SetCover(1.0f);
    SetPicture(1.0f);
    if (engine::TextMesh* text = m_COCaption.Get()) text->SetText("Loading...");
    SetEnabled(false);
}

// Leaves the cover's alpha alone and expects it opaque, as Build, SetVisible or a finished fade in
// leave it: the first phase in Update changes only the picture.
void GUILoadingScreen2::ActivateFadeOut() {
    LoadingProgress(1.0f);
    m_eState = EState::FADE_OUT;
    m_fTimer = 0.0f;
    ShowObjects(true);
    SetEnabled(true);
}

// Input goes off before the first frame of the fade, so the stage takes no more input while it is
// being covered. Both alphas restart at 0, even if the curtain was already visible.
void GUILoadingScreen2::ActivateFadeIn() {
    GameplayInput::IsActive(false);
    GameInput::SetIsActive(false);
    m_eState = EState::FADE_IN;
    m_fTimer = 0.0f;
    LoadingProgress(0.0f);
    ShowObjects(true);
    SetCover(0.0f);
    SetPicture(0.0f);
    SetEnabled(true);
}

// The given text is only stored for ErrorMessage(); the caption shows the fixed kErrorText. The
// component stays enabled although nothing fades, since Update has to poll for the tap.
void GUILoadingScreen2::EnableError(const std::string& strError) {
    m_strError = strError;
    m_eState = EState::ERROR;
    ShowObjects(true);
    SetCover(1.0f);
    SetPicture(1.0f);
    if (engine::TextMesh* text = m_COCaption.Get()) text->SetText(kErrorText);
    if (MyProgressBar* bar = m_COBar.Get()) bar->gameObject()->SetActive(false);
    SetEnabled(true);
}

// The common exit of a finished fade in and of a tap on the error; the curtain is opaque by then,
// so the scene change is not seen.
void GUILoadingScreen2::AfterFadeIn() {
    engine::World& world = engine::World::Current();
    if (world.HasScene(kLoadingScene)) {
        world.LoadScene(kLoadingScene, engine::LoadSceneMode::Single);
        return;
    }
    // The front end is not part of the game yet: leaving a stage ends the run.
    engine::Log::Info("GUILoadingScreen2: no scene \"" + std::string(kLoadingScene) + "\" to go on to; the run ends");
    world.Quit();
}

void GUILoadingScreen2::Update() {
    // Unscaled time keeps the fades running when the game's time scale is zero.
    const float dt = engine::Time::unscaledDeltaTime();
    switch (m_eState) {
    case EState::FADE_OUT: {
        m_fTimer += dt;
        // With the defaults 0.5 and 1.0, a timer of 0.25 gives picture alpha 0.5, a timer of 1.0
        // gives cover alpha 0.5, and the fade ends at 1.5. A fade time of 0 skips its phase
        // without dividing by zero.
        if (m_fTimer < _PictureFadeTime) {
            SetPicture(1.0f - m_fTimer / _PictureFadeTime);
            return;
        }
        SetPicture(0.0f);
        const float t = m_fTimer - _PictureFadeTime;
        if (t < _FadeTime) {
            SetCover(1.0f - t / _FadeTime);
            return;
        }
        SetCover(0.0f);
        ShowObjects(false);
        // State and enabling are settled before the event, so a handler that starts another fade
        // is not overwritten afterwards.
        m_eState = EState::HIDDEN;
        SetEnabled(false);
        GameplayInput::IsActive(true);
        EvEndFadeOut.Invoke();
        return;
    }
    case EState::FADE_IN: {
        m_fTimer += dt;
        // The reverse order of the fade out: first the cover, then the picture on top of it. With
        // the defaults, a timer of 1.25 gives a full cover and picture alpha 0.5.
        if (m_fTimer < _FadeTime) {
            SetCover(m_fTimer / _FadeTime);
            return;
        }
        SetCover(1.0f);
        const float t = m_fTimer - _FadeTime;
        if (t < _PictureFadeTime) {
            SetPicture(t / _PictureFadeTime);
            return;
        }
        SetPicture(1.0f);
        m_eState = EState::VISIBLE;
        SetEnabled(false);
        AfterFadeIn();
        return;
    }
    case EState::ERROR:
        // The state changes before AfterFadeIn and the component is disabled, so a further tap
        // does not ask for the scene again.
        if (engine::Input::GetMouseButtonDown(0)) {
            m_eState = EState::VISIBLE;
            SetEnabled(false);
            AfterFadeIn();
        }
        return;
    case EState::HIDDEN:
    case EState::VISIBLE: return;
    }
}

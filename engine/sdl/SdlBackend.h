#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Backend.h"
#include "engine/input/InputEvents.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/GlApi.h"
#include "engine/sdl/GlFrameRenderer.h"
#include "engine/sdl/GlTextureCache.h"
#include "engine/sdl/GuiDrawer.h"
#include "engine/sdl/MixerDevice.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlInput.h"

namespace engine {
class InputSystem;
}

namespace engine::sdl {

// The desktop backend: an SDL2 window with an OpenGL 2.1 context drawing the render model, SDL's
// mouse, finger and key events fed into the current input system, and SDL_mixer sound for the
// current audio system.
//
// Window: resizable, high-DPI aware; the engine's Screen is the drawable size in pixels, kept up to
// date as the window changes (and the window follows when game code sets a new resolution). A
// closed window ends the run (PumpEvents returns false); focus changes send the application focus
// message and minimising / restoring the pause message.
//
// Input: events go to InputSystem::Current()'s queue (none is lost while a system exists; without
// one they are dropped). Opening turns on the system's tilt-from-arrow-keys.
//
// Sound: with config.audio the mixer opens the default device; when there is none, one warning is
// logged and the game runs silent. While the device is open, every AudioSystem that becomes current
// gets an SdlAudioBackend.
//
// Pacing: with vsync asked for but not in effect, Present waits out the rest of the frame at
// Time::targetFrameRate() (60 when unset). Keep-screen-awake (Platform or Screen::sleepTimeout)
// holds the screen saver off.
//
// Drawing: Present builds the frame on the CPU (SceneDrawer, then GuiDrawer over it), uploads the
// textures that changed, draws it, fills RenderRegistry::stats() and swaps. SaveScreenshot draws
// the same recorded frame again and reads it back.
class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Open(const BackendConfig& config, World& world) override;
    bool PumpEvents() override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    void ShowAlert(const std::string& title, const std::string& message) override;
    void Close() override;

    // Reads the drawn frame back: width x height RGBA pixels, rows from the top. False (logged)
    // when no window is open.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

    // ---- for tests ----
    bool isOpen() const { return m_window != nullptr; }
    bool hasAudio() const { return m_mixer != nullptr; }
    SDL_Window* window() const { return m_window; }
    const DrawFrame& lastFrame() const { return m_frame; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    const std::string& glRenderer() const { return m_glRenderer; }

private:
    bool CreateWindowAndContext(const BackendConfig& config, std::string& error);
    void OpenAudio();
    void InstallAudioBackend();
    void UpdateSizes();
    void FollowScreenResolution();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void BuildAndDraw();
    void TakeInputSystem();
    void PaceFrame();
    void FollowKeepAwake();

    World* m_world = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_videoInit = false;
    bool m_quit = false;
    GlApi m_gl;
    GlTextureCache m_textures;
    GlFrameRenderer m_renderer;
    SceneDrawer m_scene;
    GuiDrawer m_gui;
    DrawFrame m_frame;
    bool m_hasFrame = false;
    SdlInput m_input;
    InputEvents m_pending;
    const InputSystem* m_tiltSetOn = nullptr;
    std::shared_ptr<MixerDevice> m_mixer;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    int m_frameWidth = 0; // size the recorded frame was built for
    int m_frameHeight = 0;
    std::string m_glRenderer;
    bool m_pace = false;             // vsync asked for and not in effect
    std::uint64_t m_lastPresent = 0; // performance counter at the last Present
    int m_screenSaverOff = -1;       // -1 not set yet
};

} // namespace engine::sdl

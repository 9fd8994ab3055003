/*
 * Runs the engine in an SDL window. Open brings up video, window, context and sound in that order,
 * and Close takes them down in reverse; a failure once video has started also goes through Close,
 * so Close checks what exists before freeing it. In between, PumpEvents brings window, input and
 * sound into step with the engine, and Present builds a frame into m_frame, draws it, swaps and
 * paces. m_frame outlives the swap, so ReadPixels can draw it again. The current input and audio
 * systems are looked up again on each pump, since they can change while the window is open.
 */
#include "engine/sdl/SdlBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlAlert.h"
#include "engine/sdl/SdlAudioBackend.h"

namespace engine::sdl {

namespace {

constexpr int kGlMajor = 2;
constexpr int kGlMinor = 1;
constexpr int kColorBits = 8;
constexpr int kDepthBits = 24;
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kOpaque = 255;
constexpr int kDefaultFrameRate = 60;
// Bounds the loop in ReadPixels that drains old OpenGL errors, so it ends even if the driver keeps
// reporting one.
constexpr int kMaxStaleErrors = 16;
constexpr int kVideoStartAttempts = 5;
constexpr Uint32 kVideoRetryDelayMs = 100;

// GetString can return null, for instance without a current context; a std::string must not be
// built from null, hence the fallback text.
const char* GlText(const GlApi& gl, GLenum name) {
    const GLubyte* s = gl.GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

} // namespace

// m_gl is declared before m_textures and m_renderer, so it is constructed by the time they receive
// it. Its functions are loaded later, once a context is current.
SdlBackend::SdlBackend() : m_textures(m_gl), m_renderer(m_gl) {}

SdlBackend::~SdlBackend() { Close(); }

// Returns false with the backend closed when video, window or context fails; missing sound does
// not fail it. The world is kept as a plain pointer, so it must live until Close.
bool SdlBackend::Open(const BackendConfig& config, World& world) {
    if (m_window) {
        Log::Error("the window is open already");
        return false;
    }
    // Fingers arrive as touches of their own; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A busy display server can refuse a connection for a moment: try again before giving up.
    bool started = false;
    // Five attempts have four waits of 100 ms between them, so a display that stays unavailable
    // costs at least 400 ms before the error.
    for (int attempt = 0; attempt < kVideoStartAttempts && !started; ++attempt) {
        if (attempt > 0) SDL_Delay(kVideoRetryDelayMs);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that Close gives the video subsystem back.
    m_videoInit = true;
    std::string error;
    if (!CreateWindowAndContext(config, error)) {
        Log::Error("cannot open the window: " + error);
        Close();
        return false;
    }
    m_world = &world;
    m_quit = false;
    UpdateSizes();
    TakeInputSystem();
    if (config.audio) OpenAudio();
    return true;
}

// On failure this leaves whatever it made in m_window and m_context for Open's call to Close. SDL
// reads the GL attributes when the window and context are created, so they must be set first.
bool SdlBackend::CreateWindowAndContext(const BackendConfig& config, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColorBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColorBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColorBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    const int width = std::max(1, config.width), height = std::max(1, config.height);
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("no OpenGL ") + std::to_string(kGlMajor) + "." + std::to_string(kGlMinor) +
                " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    std::string missing;
    // Function lookup needs the context made current above, and GlText and the texture setup below
    // need the loaded functions.
    if (!m_gl.Load(missing)) {
        error = "OpenGL lacks " + missing;
        return false;
    }
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
        Log::Info(std::string("no vertical sync: ") + SDL_GetError());
    // The interval is read back because a driver may not apply the request. Without config.vsync
    // this stays false and Present does not wait at all.
    m_pace = config.vsync && SDL_GL_GetSwapInterval() == 0;
    m_glRenderer = GlText(m_gl, GL_RENDERER);
    Log::Info("OpenGL " + std::string(GlText(m_gl, GL_VERSION)) + " on " + m_glRenderer);
    m_textures.Init();
    return true;
}

void SdlBackend::OpenAudio() {
    std::string error;
    m_mixer = MixerDevice::Open(error);
    if (!m_mixer) {
        Log::Warning("no sound device (" + error + "); the game runs silent");
        return;
    }
    Log::Info("sound through " + m_mixer->driver() + " at " + std::to_string(m_mixer->frequency()) + " Hz");
    InstallAudioBackend();
}

// Called from Open and again on each pump, so an audio system that becomes current later is served
// too. The new backend shares ownership of the mixer device.
void SdlBackend::InstallAudioBackend() {
    if (!m_mixer) return;
    AudioSystem* audio = AudioSystem::Current();
    // Only the silent default is replaced; a backend someone installed on purpose stays.
    if (audio && dynamic_cast<NullAudioBackend*>(&audio->backend()))
        audio->SetBackend(std::make_unique<SdlAudioBackend>(m_mixer));
}

void SdlBackend::TakeInputSystem() {
    InputSystem* input = InputSystem::Current();
    // Tilt is switched on once per system: m_tiltSetOn remembers which one had it, so game code
    // that turns it off later is not overruled on the next pump.
    if (input && input != m_tiltSetOn) {
        input->SetTiltFromArrowKeys(true);
        m_tiltSetOn = input;
    }
}

// Sizes come in window units, used by mouse events, and in drawable pixels, used for drawing; on a
// high-DPI display they differ. Both go to m_input for the conversion.
void SdlBackend::UpdateSizes() {
    if (!m_window) return;
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &pixelWidth, &pixelHeight);
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    m_input.SetSizes(windowWidth, windowHeight, pixelWidth, pixelHeight);
    const bool fullScreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Screen's own values are compared as well, so a resolution the window could not take is set
    // back to the real one. After Close the stored sizes are 0, below the minimum of 1, so a new
    // window is reported.
    if (pixelWidth != m_pixelWidth || pixelHeight != m_pixelHeight || Screen::width() != pixelWidth ||
        Screen::height() != pixelHeight || Screen::fullScreen() != fullScreen) {
        m_pixelWidth = pixelWidth;
        m_pixelHeight = pixelHeight;
        Screen::SetResolution(pixelWidth, pixelHeight, fullScreen);
    }
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &dpi, nullptr, nullptr) == 0 && dpi > 0 &&
        dpi != Screen::dpi())
        Screen::SetDpi(dpi);
}

// Must run before UpdateSizes, which writes the window's real size into Screen and would wipe out
// the request.
void SdlBackend::FollowScreenResolution() {
    // Game code asked for another resolution since the last frame: bring the window to it.
    const bool fullScreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (Screen::fullScreen() != fullScreen)
        SDL_SetWindowFullscreen(m_window, Screen::fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (Screen::width() == m_pixelWidth && Screen::height() == m_pixelHeight) return;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    // Converts requested pixels to window units by the present ratio: with a window 800 wide and
    // 1600 pixels drawable, a request for 1000 gives 1000 * 800 / 1600 = 500.
    const int width = std::max(1, Screen::width() * windowWidth / std::max(1, m_pixelWidth));
    const int height = std::max(1, Screen::height() * windowHeight / std::max(1, m_pixelHeight));
    SDL_SetWindowSize(m_window, width, height);
    UpdateSizes();
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (m_world) m_world->SendApplicationFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The up events may go to another window once focus is gone, so held buttons and fingers
        // are ended here. The releases wait in m_pending until PumpEvents passes them on.
        m_input.ReleaseAll(m_pending);
        if (m_world) m_world->SendApplicationFocus(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (m_world) m_world->SendApplicationPause(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (m_world) m_world->SendApplicationPause(false);
        break;
    case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
    default: break;
    }
}

bool SdlBackend::PumpEvents() {
    if (!m_window) return false;
    FollowScreenResolution();
    UpdateSizes();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) m_quit = true;
        else if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        else m_input.Handle(event, m_pending);
    }
    TakeInputSystem();
    // Events gather in m_pending during the loop and move to whichever system is current
    // afterwards. Clearing them when there is none keeps stale input from reaching a system
    // created later.
    if (InputSystem* input = InputSystem::Current()) {
        std::vector<InputEvent> events;
        m_pending.Poll(events);
        for (InputEvent& e : events) input->events().Push(std::move(e));
    } else {
        m_pending.Clear();
    }
    InstallAudioBackend();
    FollowKeepAwake();
    return !m_quit;
}

// The scene is built before the GUI so that the GUI lies on top. Upload follows both builds, since
// they are handed the texture cache, and comes before Draw, which needs the pixels in place.
void SdlBackend::BuildAndDraw() {
    RenderRegistry::ResetStats();
    RenderRegistry::Stats& stats = RenderRegistry::stats();
    m_textures.BeginFrame();
    m_scene.Build(m_frame, m_textures, m_pixelWidth, m_pixelHeight, stats);
    m_gui.Build(m_frame, m_textures, m_pixelWidth, m_pixelHeight, ImmediateGui::commands(), stats);
    stats.textureUploads += m_textures.Upload();
    stats.drawCalls = m_renderer.Draw(m_frame, m_textures.white());
    stats.vertices = static_cast<int>(m_frame.vertices().size());
    stats.triangles = m_frame.triangles(); // the world's and the immediate-mode layer's
    // The window can change size before the next Present, so ReadPixels needs the size this frame
    // was built for.
    m_frameWidth = m_pixelWidth;
    m_frameHeight = m_pixelHeight;
    m_hasFrame = true;
}

void SdlBackend::Present() {
    if (!m_window) return;
    SDL_GL_MakeCurrent(m_window, m_context);
    BuildAndDraw();
    SDL_GL_SwapWindow(m_window);
    PaceFrame();
}

// Waits until one frame time after the previous Present. With a counter of 10,000,000 ticks per
// second at 60 fps, a frame is 166,666 ticks; 100,000 ticks in, 66,666 remain and the delay is 6
// ms, rounded down. The first frame has no predecessor and does not wait.
void SdlBackend::PaceFrame() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (m_pace && m_lastPresent != 0) {
        const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
        const std::uint64_t due = m_lastPresent + frequency / static_cast<std::uint64_t>(fps);
        if (now < due) {
            SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
            now = SDL_GetPerformanceCounter();
        }
    }
    // The time actually reached is stored, not the due time, so a late frame is not made up for by
    // shorter ones after it.
    m_lastPresent = now;
}

// m_screenSaverOff starts at -1, which equals neither 0 nor 1, so the first call reaches SDL;
// later calls do so on a change.
void SdlBackend::FollowKeepAwake() {
    const int off = Platform::keepScreenAwake() || Screen::sleepTimeout() == Screen::NeverSleep ? 1 : 0;
    if (off == m_screenSaverOff) return;
    if (off) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    m_screenSaverOff = off;
}

bool SdlBackend::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!m_window) {
        Log::Error("no window to read pixels from");
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    if (m_hasFrame) {
        // The frame shown last, drawn again: after a swap the back buffer holds nothing reliable.
        m_textures.Upload();
        m_renderer.Draw(m_frame, m_textures.white());
    } else {
        // Nothing has been presented yet, so a first frame is built now.
        BuildAndDraw();
    }
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    // After a resize the recorded frame and the drawable can differ; the smaller of each side
    // keeps the read inside both.
    width = std::min(m_frameWidth, drawableWidth);
    height = std::min(m_frameHeight, drawableHeight);
    if (width <= 0 || height <= 0) {
        Log::Error("the window has no pixels to read");
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<size_t>(height));
    m_gl.Finish();
    // Forget older errors: only the read-back's own count here.
    for (int i = 0; i < kMaxStaleErrors && m_gl.GetError() != GL_NO_ERROR; ++i) continue;
    m_gl.ReadBuffer(GL_BACK);
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (GLenum err = m_gl.GetError(); err != GL_NO_ERROR) {
        Log::Error("cannot read the window's pixels (OpenGL error " + std::to_string(err) + ")");
        return false;
    }
    rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first. With a height of 3, output rows 0, 1 and 2 come from
    // rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + stride * static_cast<size_t>(y),
                    bottomUp.data() + stride * static_cast<size_t>(height - 1 - y), stride);
    // The window is opaque whatever alpha the drawing left behind.
    for (size_t i = kBytesPerPixel - 1; i < rgba.size(); i += kBytesPerPixel) rgba[i] = kOpaque;
    return true;
}

void SdlBackend::ShowAlert(const std::string& title, const std::string& message) {
    SdlAlert::Show(title, message, "OK");
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) return false;
    std::string error;
    if (!PngWriter::WriteRgba(path, width, height, rgba, error)) {
        Log::Error("cannot write the screenshot: " + error);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

// Also runs from the destructor and after a partial Open, and a second call finds nothing left to
// free. The audio backend goes first because it holds a share of the mixer device, which would
// otherwise stay open.
void SdlBackend::Close() {
    if (AudioSystem* audio = AudioSystem::Current())
        if (dynamic_cast<SdlAudioBackend*>(&audio->backend())) audio->SetBackend(nullptr);
    m_mixer.reset();
    if (m_context) {
        // Textures belong to the context, so they are released while it is current and before it
        // is deleted.
        SDL_GL_MakeCurrent(m_window, m_context);
        m_textures.Release();
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoInit = false;
    }
    // Back to the starting values, so that a later Open reports sizes, sets tilt and applies the
    // screen saver state afresh.
    m_world = nullptr;
    m_tiltSetOn = nullptr;
    m_frame.Reset();
    m_hasFrame = false;
    m_pending.Clear();
    m_pixelWidth = m_pixelHeight = 0;
    m_lastPresent = 0;
    m_screenSaverOff = -1;
}

} // namespace engine::sdl

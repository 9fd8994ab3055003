#pragma once
#include <string>

namespace engine {

class World;

// What the program asks of a desktop (or other) backend: a window that shows the render model,
// real input fed into the input system, and sound. A headless run has none.
struct BackendConfig {
    int width = 1280;
    int height = 720;
    std::string title; // the window's title, set by the program
    bool vsync = true;
    bool audio = true;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window and devices; false (with the reason logged) when it cannot.
    virtual bool Open(const BackendConfig& config, World& world) = 0;
    // Takes this frame's window events into the input system. False once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the world's render model and shows it.
    virtual void Present() = 0;
    // Writes the last presented frame as PNG. False, with the reason logged, on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Shows a message the player must acknowledge (one button) and waits for the answer.
    virtual void ShowAlert(const std::string& title, const std::string& message) = 0;
    virtual void Close() = 0;
};

} // namespace engine

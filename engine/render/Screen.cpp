/*
 * Holds the process-wide display settings in one State, which the static setters write and the
 * getters read back. Nothing here resizes a window or turns a picture; other code has to read the
 * values and act on them. There is no locking, so access from several threads needs ordering by
 * the callers.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
struct State {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    bool fullScreen = false;
    int sleepTimeout = Screen::SystemSetting;
    ScreenOrientation requested = ScreenOrientation::Unknown;
};
State g_screen;
} // namespace

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }
float Screen::dpi() { return g_screen.dpi; }
bool Screen::fullScreen() { return g_screen.fullScreen; }
ScreenOrientation Screen::orientation() {
    // A square surface counts as landscape, and the requested orientation plays no part.
    return g_screen.width >= g_screen.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    g_screen.width = width < 1 ? 1 : width;
    g_screen.height = height < 1 ? 1 : height;
    g_screen.fullScreen = fullScreen;
}

void Screen::RequestOrientation(ScreenOrientation orientation) { g_screen.requested = orientation; }
ScreenOrientation Screen::requestedOrientation() { return g_screen.requested; }

// NaN fails the comparison too and so becomes the default.
void Screen::SetDpi(float dpi) { g_screen.dpi = dpi > 0.0f ? dpi : kDefaultDpi; }
int Screen::sleepTimeout() { return g_screen.sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_screen.sleepTimeout = value; }
// Every member of State needs an initialiser for this to restore it.
void Screen::Reset() { g_screen = State{}; }

} // namespace engine
